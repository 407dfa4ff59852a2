#pragma once

class LocalStore;

// Whether the server ended the sign-in of an online business (it refused to renew the
// tokens). Kept in the business's settings until the next sign-in, so the sign-in
// screen can say why it is shown, also after the program was started again.
class SessionEnd {
public:
    static void mark(LocalStore& store);
    static void clear(LocalStore& store);
    static bool marked(LocalStore& store);
};
