#include "viewer/app/menu_text.h"

namespace falbrix::app {
namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

// The marks, embeddings, overrides and isolates that change the order of what follows them.
bool isBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString literalMenuText(const QString& text) {
    QString shown{QChar(kFirstStrongIsolate)};
    for (const QChar c : text) {
        if (c == QLatin1Char('&')) {
            shown += QStringLiteral("&&");
        } else if (c.category() == QChar::Other_Control || isBidiControl(c.unicode())) {
            shown += QChar(QChar::ReplacementCharacter);
        } else {
            shown += c;
        }
    }
    return shown + QChar(kPopDirectionalIsolate);
}

} // namespace falbrix::app
