#pragma once

#include <QCoroTask>

#include <optional>
#include <string>

class QWidget;
struct ScreenContext;

// Records a customer receipt (`receive`) or a supplier payment, optionally for a given
// contact and allocated first to a given document. Resolves true once it is saved.
QCoro::Task<bool> showPaymentDialog(QWidget* parent, ScreenContext& screens, bool receive,
                                    std::optional<std::string> contactId = std::nullopt,
                                    std::optional<std::string> documentId = std::nullopt);
