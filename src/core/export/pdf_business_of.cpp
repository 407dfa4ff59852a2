/*
 * Copies a business profile into the values the PDF writer prints: an absent detail becomes an
 * empty text, and the logo path is replaced by the bytes of its file.
 */
#include "core/export/pdf_business_of.h"

#include "core/platform/app_files.h"

PdfBusiness pdfBusinessOf(const BusinessProfile& profile) {
    PdfBusiness business;
    business.name = profile.name;
    business.tin = profile.tin.value_or("");
    business.address = profile.address.value_or("");
    business.phone = profile.phone.value_or("");
    business.email = profile.email.value_or("");
    if (profile.logoPath)
        business.logo = AppFiles::readBytes(*profile.logoPath).value_or(std::vector<unsigned char>());
    business.taxEnabled = profile.taxEnabled;
    business.taxLabel = profile.taxLabel;
    return business;
}
