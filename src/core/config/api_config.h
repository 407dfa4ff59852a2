#pragma once

// Where the API server lives. The client takes its base address as an argument,
// so tests point it elsewhere; the application passes this one.
class ApiConfig {
public:
    static constexpr const char* baseUrl = "https://api.quillmere.app/api/v1";
};
