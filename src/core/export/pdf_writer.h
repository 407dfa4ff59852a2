#pragma once

#include "core/export/pdf_content.h"

#include <QCoro/QCoroTask>

#include <vector>

// Lays out and serialises PDF content with libharu.
class PdfWriter {
public:
    static std::vector<unsigned char> write(const PdfContent& content);
    // The same on a worker thread; failures reach the awaiting caller unchanged.
    static QCoro::Task<std::vector<unsigned char>> writeOnWorker(PdfContent content);
};
