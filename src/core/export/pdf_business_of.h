#pragma once

#include "core/export/pdf_business.h"
#include "core/services/business_profile.h"

// What PDF files print of the business: its details and the bytes of its logo file
// (no logo when the file cannot be read).
PdfBusiness pdfBusinessOf(const BusinessProfile& profile);
