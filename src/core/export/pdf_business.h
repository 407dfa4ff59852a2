#pragma once

#include <string>
#include <vector>

// What the PDF writer prints of the business: its letterhead and its tax settings.
// Empty texts are left out; empty logo bytes mean no logo.
struct PdfBusiness {
    std::string name;
    std::string tin;
    std::string address;
    std::string phone;
    std::string email;
    // The bytes of the logo file (PNG, JPEG or any other picture format Qt reads).
    std::vector<unsigned char> logo;
    bool taxEnabled = false;
    std::string taxLabel = "VAT";
};
