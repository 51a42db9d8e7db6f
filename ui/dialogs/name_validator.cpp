#include "ui/dialogs/name_validator.h"

#include "model/names.h"

namespace lumo {

bool FitsNameField(const QString& text) {
    // An invisible format mark (a soft hyphen is one Windows-1251 has) would make the name look
    // like another one.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Format)
            return false;
    return Utf8ToCp1251(text.toStdString()).has_value();
}

QByteArray StoredNameOf(const QString& text) {
    // Characters outside Windows-1251 never reach a name field; should one slip in from code,
    // it is dropped here rather than stored as a byte that means something else.
    QString kept;
    for (QChar c : text) {
        if (kept.size() == kNameLength) break;
        if (FitsNameField(QString(c))) kept += c;
    }
    const std::string bytes = Utf8ToCp1251(kept.toStdString()).value_or(std::string());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QValidator::State NameValidator::validate(QString& input, int& /*pos*/) const {
    return FitsNameField(input) ? Acceptable : Invalid;
}

}  // namespace lumo
