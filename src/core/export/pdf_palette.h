#pragma once

#include "core/export/pdf_block.h"

// The colours of the printed documents and reports.
namespace pdf_palette {

constexpr PdfColor black{};
constexpr PdfColor ink = PdfColor::hex(0x0F172A);   // names, numbers, line cells, totals
constexpr PdfColor muted = PdfColor::hex(0x64748B); // labels, contact lines, headings, footers
constexpr PdfColor accent = PdfColor::hex(0x4F46E5);
constexpr PdfColor alert = PdfColor::hex(0xF44336);
constexpr PdfColor band = PdfColor::hex(0xF1F5F9); // heading rows and bold report rows
constexpr PdfColor rule = PdfColor::hex(0xE2E8F0);

} // namespace pdf_palette
