#pragma once

#include "support/test_server.h"

#include <string>

// Has the server answer every push so: the first contact is refused ("Name taken"), the
// second has a newer version from another device, "Cy Dlamini", which wins.
inline void refuseAndOvertake(TestServer& server, const std::string& refused, const std::string& overtaken) {
    using Json = nlohmann::ordered_json;
    server.on("POST", "/sync/push", [refused, overtaken](const TestRequest&) {
        const Json newer = {{"id", overtaken}, {"name", "Cy Dlamini"}, {"version", 3}};
        return TestResponse::json(
            {{"data",
              {{"results",
                {{{"table", "contacts"}, {"id", refused}, {"status", "rejected"}, {"message", "Name taken"}},
                 {{"table", "contacts"}, {"id", overtaken}, {"status", "conflict"}, {"row", newer}}}}}}});
    });
}
