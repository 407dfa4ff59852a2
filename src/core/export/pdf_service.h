#pragma once

#include "core/money/money.h"
#include "core/database/row.h"
#include "core/export/pdf_block.h"
#include "core/export/pdf_business.h"
#include "core/export/pdf_palette.h"
#include "core/utils/clock.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The printed form of a sales or purchase document and the titled table report of
// reports, ledgers and payslips, as PDF bytes. The pages are laid out on the calling
// thread and serialised on a worker.
class PdfService {
public:
    // An amount as the business shows it, with the currency symbol.
    using FormatMoney = std::function<std::string(Money)>;

    // `document` is a documents row, `lines` its document_lines rows in print order,
    // `payments` the payments rows to list; amounts that are not amounts print as zero,
    // but "total" and "amount_paid" must be amounts.
    static QCoro::Task<std::vector<unsigned char>> document(const PdfBusiness& profile,
                                                            const std::optional<Row>& contact,
                                                            const Row& document, const FormatMoney& currency,
                                                            const Rows& lines, const Rows& payments,
                                                            const Clock& clock = Clock::system());

    // `boldRows` counts data rows from 0; a column without a weight in `flex` gets 4
    // when it is the first, else 2; more than five headers turn the page to landscape.
    static QCoro::Task<std::vector<unsigned char>>
    table(const PdfBusiness& profile, const std::vector<int>& boldRows, const std::vector<int>& flex,
          const std::vector<std::string>& headers, const std::set<int>& right,
          const std::vector<std::vector<std::string>>& rows, const std::string& subtitle,
          const std::string& title, const Clock& clock = Clock::system());

    static std::string titleFor(const std::string& type, bool taxEnabled);

private:
    static PdfBlock _letterhead(const PdfBusiness& profile, const std::string& title,
                                const std::optional<std::string>& number = std::nullopt);
    static PdfBlock _kv(const std::string& label, const std::string& value, bool bold = false,
                        PdfColor color = pdf_palette::ink, double size = 10);
    static std::string _d(const std::optional<std::string>& text);

    static std::vector<PdfBlock> documentBody(const PdfBusiness& profile, const std::optional<Row>& contact,
                                              const Row& document, const FormatMoney& currency,
                                              const Rows& lines, const Rows& payments);
    static PdfBlock parties(const std::optional<Row>& contact, const Row& document);
    static PdfBlock linesTable(const PdfBusiness& profile, const FormatMoney& currency, const Rows& lines);
    static PdfBlock totals(const PdfBusiness& profile, const Row& document, const FormatMoney& currency);
    static PdfBlock reportTable(const std::vector<int>& boldRows, const std::vector<int>& flex,
                                const std::vector<std::string>& headers, const std::set<int>& right,
                                const std::vector<std::vector<std::string>>& rows);
};
