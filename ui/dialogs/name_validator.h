// Names go into the settings file and saved games one byte a character, in Windows-1251. A name
// field takes only text that survives that trip, so no name comes back changed; everything else
// is refused as it is typed or pasted.
#pragma once

#include <QByteArray>
#include <QString>
#include <QValidator>

namespace lumo {

// Whether every character of the text has a Windows-1251 byte and is neither a control
// character nor an invisible format mark.
bool FitsNameField(const QString& text);

// The name as the files store it: its first 10 characters in Windows-1251.
QByteArray StoredNameOf(const QString& text);

class NameValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace lumo
