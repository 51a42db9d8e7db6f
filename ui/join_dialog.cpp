/*
 * Checks what a player types to join a table and turns it into a JoinRequest. A change in a field
 * or in the watch box runs Check, which reads the widgets through Fields, asks JoinProblem for the
 * first complaint and sets the label and the button from it. JoinProblem and JoinRequestOf trim
 * and capitalise in the same way, so the request carries the very text that was checked.
 * JoinRequestOf tests nothing itself and is meant for fields that JoinProblem has passed.
 */
#include "ui/join_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "net/protocol.h"
#include "ui/dialogs/name_validator.h"
#include "ui/help_window.h"

namespace lumo {

namespace {

QString AddressProblem(const QString& address) {
    if (address.isEmpty())
        return QStringLiteral("Укажите адрес компьютера, на котором открыт стол");
    QUrl url;
    // The text is set as the host alone, so no part of it is read as a scheme, port or path;
    // strict mode leaves the URL invalid when the host is malformed.
    url.setHost(address, QUrl::StrictMode);
    if (address.size() > kLongestAddress || !url.isValid() || url.host().isEmpty())
        return QStringLiteral("Адрес «%1» не годится: нужно имя компьютера или его IP-адрес")
            .arg(address.left(40));
    return {};
}

QString PortProblem(const QString& port) {
    bool ok = false;
    const int value = port.toInt(&ok);
    // Text that is empty, not a number or too big for an int clears ok. The range is what lets
    // JoinRequestOf narrow the port to 16 bits without loss.
    if (!ok || value < 1 || value > 65535)
        return QStringLiteral("Порт — целое число от 1 до 65535");
    return {};
}

// "1 знак", "3 знака", "7 знаков".
QString Signs(qsizetype count) {
    // The last digit picks the form, except that 11 to 14 take the third: 21 gives "знак" and 22
    // "знака", but 11 and 12 give "знаков".
    const qsizetype last = count % 10, lastTwo = count % 100;
    const char* word = last == 1 && lastTwo != 11                                 ? "знак"
                       : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? "знака"
                                                                                  : "знаков";
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(word));
}

// Small letters fail here, so the code has to be capitalised before it is checked.
bool IsCodeChar(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QString CodeProblem(const QString& code) {
    const QString shape =
        QStringLiteral("код стола — %1 латинских букв и цифр").arg(net::kCodeChars);
    if (code.isEmpty()) return QStringLiteral("Введите ") + shape;
    // The letters of the code that look Russian are typed in the Russian layout by mistake.
    for (QChar c : code)
        if (c.script() == QChar::Script_Cyrillic)
            return QStringLiteral("В коде стола русская буква «%1»: %2").arg(c, shape);
    for (QChar c : code)
        if (!IsCodeChar(c)) return QStringLiteral("В коде стола знак «%1»: %2").arg(c, shape);
    // The length comes last, so a wrong character is named even when the count is wrong too. A
    // space inside the code has been reported by now, as trimming removes only those at the ends.
    if (code.size() != net::kCodeChars)
        return QStringLiteral("В коде стола %1, а нужно %2")
            .arg(Signs(code.size()))
            .arg(net::kCodeChars);
    return {};
}

QString NameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("Введите своё имя");
    if (name.size() > net::kMaxNameChars)
        return QStringLiteral("Имя — не длиннее %1 знаков").arg(net::kMaxNameChars);
    // The validator of the name field judges typing but not text set by the program, such as the
    // name from the last time, so the characters are tested here as well.
    for (QChar c : name)
        if (!FitsNameField(QString(c))) return QStringLiteral("В имени недопустимый знак");
    return {};
}

}  // namespace

// All four checks run, and the first that objects, in the order of the fields, supplies the
// sentence. A watcher's name is skipped, so one left in the disabled field cannot hold up the
// button.
QString JoinProblem(const JoinFields& fields) {
    for (const QString& problem :
         {AddressProblem(fields.address.trimmed()), PortProblem(fields.port.trimmed()),
          CodeProblem(fields.code.trimmed().toUpper()),
          fields.watch ? QString() : NameProblem(fields.name.trimmed())})
        if (!problem.isEmpty()) return problem;
    return {};
}

// Needs fields that JoinProblem has passed: an unchecked port of 70000 would wrap to 4464 in the
// cast, and one that is no number would become 0.
JoinRequest JoinRequestOf(const JoinFields& fields) {
    return {fields.address.trimmed(), static_cast<quint16>(fields.port.trimmed().toUInt()),
            fields.code.trimmed().toUpper(), fields.watch ? QString() : fields.name.trimmed(),
            fields.watch};
}

JoinDialog::JoinDialog(const JoinRequest& last, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("JoinDialog"));
    setWindowTitle(QStringLiteral("Подключиться к столу"));
    // The mark sits on the dialog because HelpContextFor climbs from the focused field and stops
    // at the window.
    MarkHelpContext(this, kHelpNetwork);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Адрес, порт и код стола скажет тот, кто открыл стол."), this));
    auto* form = new QFormLayout;
    auto field = [&](const char* name, const QString& label, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(label, edit);
        connect(edit, &QLineEdit::textChanged, this, &JoinDialog::Check);
        return edit;
    };
    AddressEdit = field("AddressEdit", QStringLiteral("Адрес:"), last.address);
    // Port 0 stands for none known and leaves the field empty.
    PortEdit = field("PortEdit", QStringLiteral("Порт:"),
                     last.port != 0 ? QString::number(last.port) : QString());
    PortEdit->setMaxLength(5);
    CodeEdit = field("CodeEdit", QStringLiteral("Код стола:"), QString());
    CodeEdit->setMaxLength(net::kCodeChars + 2);  // room for spaces around a pasted code
    NameEdit = field("NameEdit", QStringLiteral("Имя:"), last.name);
    NameEdit->setMaxLength(net::kMaxNameChars);
    NameEdit->setValidator(new NameValidator(NameEdit));
    WatchBox = new QCheckBox(QStringLiteral("Только смотреть"), this);
    WatchBox->setObjectName(QStringLiteral("WatchBox"));
    WatchBox->setChecked(last.watch);
    form->addRow(QString(), WatchBox);
    // A watcher sits nowhere, so it has no name at the table.
    connect(WatchBox, &QCheckBox::toggled, this, [this](bool watch) {
        NameEdit->setEnabled(!watch);
        // The name is required or not depending on the box, so the same text can change its
        // verdict.
        Check();
    });
    // The box was set before its handler was connected, so the field's first state is set by hand.
    NameEdit->setEnabled(!last.watch);
    layout->addLayout(form);

    ProblemLabel = new QLabel(this);
    ProblemLabel->setObjectName(QStringLiteral("ProblemLabel"));
    ProblemLabel->setWordWrap(true);
    ProblemLabel->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    layout->addWidget(ProblemLabel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    OkButton->setText(QStringLiteral("Подключиться"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Asked once more at the press, so the button accepts only fields that can become a
        // request.
        if (JoinProblem(Fields()).isEmpty()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The first field still to fill takes the keys.
    for (QLineEdit* edit : {AddressEdit, PortEdit, CodeEdit, NameEdit}) {
        // The code field opens empty, so the search ends there at the latest; with the address and
        // port remembered, the player can type the code at once.
        if (edit->text().isEmpty()) {
            edit->setFocus();
            break;
        }
    }
    // Gives the opening values their verdict; with the code still empty the button starts off.
    Check();
}

JoinFields JoinDialog::Fields() const {
    return {AddressEdit->text(), PortEdit->text(), CodeEdit->text(), NameEdit->text(),
            WatchBox->isChecked()};
}

// The label and the button follow one result, so an empty sentence both clears the line and turns
// the button on.
void JoinDialog::Check() {
    const QString problem = JoinProblem(Fields());
    ProblemLabel->setText(problem);
    OkButton->setEnabled(problem.isEmpty());
}

}  // namespace lumo
