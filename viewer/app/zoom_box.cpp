#include "viewer/app/zoom_box.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <optional>

namespace falbrix::app {

namespace {

// After the two fit modes, in per cent.
constexpr int kPercentChoices[] = {50, 75, 100, 125, 150, 200, 300, 400};
enum Choice { kFitWidth = 0, kFitPage = 1, kFirstPercent = 2 };

// "150", "150 %", "150%", "87.5" or, in a locale that writes it so, "87,5": the factor.
std::optional<double> typedZoom(QString text) {
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%'))) {
        text.chop(1);
    }
    text = text.trimmed();
    bool read = false;
    double percent = QLocale().toDouble(text, &read);
    if (!read) {
        percent = QLocale::c().toDouble(text, &read);
    }
    if (!read || !std::isfinite(percent) || percent <= 0) {
        return std::nullopt;
    }
    return percent / 100.0;
}

} // namespace

ZoomBox::ZoomBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("ZoomBox"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays as typed: "1" is no start of "100 %".
    setCompleter(nullptr);
    setToolTip(tr("The zoom: type a percentage and Enter, or pick one"));
    addItem(tr("Fit Width"));
    addItem(tr("Fit Page"));
    for (int percent : kPercentChoices) {
        addItem(QStringLiteral("%1 %").arg(percent));
    }
    setMinimumContentsLength(9);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { pick(index); });
    // Enter is the box's own: the combo box's would also pick an item whose text was typed.
    disconnect(lineEdit(), &QLineEdit::returnPressed, nullptr, nullptr);
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { takeTyped(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
}

QString ZoomBox::percentText(double zoom) {
    // Rounded from a few places further, so that 87.5 % shows as 88 %.
    return QStringLiteral("%1 %").arg(std::lround(std::round(zoom * 1e6) / 1e4));
}

void ZoomBox::showZoom(double zoom) {
    if (!m_typed || !lineEdit()->hasFocus()) {
        m_typed = false;
        setEditText(percentText(zoom));
    }
}

void ZoomBox::pick(int index) {
    if (index == kFitWidth || index == kFitPage) {
        emit zoomChosen(index == kFitWidth ? view::ZoomMode::FitWidth : view::ZoomMode::FitPage,
                        1.0);
    } else if (index >= kFirstPercent) {
        emit zoomChosen(view::ZoomMode::Fixed, kPercentChoices[index - kFirstPercent] / 100.0);
    }
}

void ZoomBox::takeTyped() {
    if (!m_typed) {
        return;
    }
    m_typed = false;
    const QString typed = currentText();
    for (int fit : {kFitWidth, kFitPage}) {
        if (typed.trimmed().compare(itemText(fit), Qt::CaseInsensitive) == 0) {
            pick(fit);
            return;
        }
    }
    if (const std::optional<double> zoom = typedZoom(typed)) {
        emit zoomChosen(view::ZoomMode::Fixed, *zoom);
    } else {
        emit zoomRefused(typed);
    }
}

} // namespace falbrix::app
