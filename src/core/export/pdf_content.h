#pragma once

#include "core/export/pdf_block.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct PdfPageFormat {
    double width = 0;
    double height = 0;
    double margin = 0;

    static constexpr PdfPageFormat a4(double margin) { return {595.28, 841.89, margin}; }
    constexpr PdfPageFormat landscape() const { return {height, width, margin}; }
};

// Everything that one PDF file is made of: pages of one format, the document
// information, the flowing body and the footer drawn at the bottom of every page.
struct PdfContent {
    PdfPageFormat page;
    std::string author;
    std::string title;
    std::chrono::system_clock::time_point created;
    std::vector<PdfBlock> body;
    // Given the page number (from 1) and the number of pages.
    std::function<PdfBlock(int page, int pages)> footer;
};
