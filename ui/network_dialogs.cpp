/*
 * Asks the player where to open or join a table, and gives the host the words, link and QR code to
 * pass on to friends. Both AskHostPlace and InvitationText draw on OwnAddresses, one for its
 * choices and the other for what it tells. Each dialog lives on the stack and blocks in exec, so
 * an answer is read from its widgets after it closes and before it is destroyed. Nothing is kept
 * between calls: the last answers come in as arguments.
 */
#include "ui/network_dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "net/http_site.h"
#include "net/net_host.h"

#include <qrencode.h>

namespace lumo {

// The addresses friends may reach this computer at: every IPv4 address that is up and not the
// loopback's; the loopback alone when there is no other.
QStringList OwnAddresses() {
    QStringList addresses;
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        if (!(face.flags() & QNetworkInterface::IsUp) ||
            (face.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                addresses << entry.ip().toString();
    }
    if (addresses.isEmpty()) addresses << QStringLiteral("127.0.0.1");
    return addresses;
}

// Where to open the table, asked with the last place offered; nullopt when cancelled. The
// friends may reach it from every network this computer is on, by one address of it only, or
// from this computer alone.
std::optional<HostPlace> AskHostPlace(QWidget* parent, const QString& address, quint16 offered) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Открыть стол по сети"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text =
        new QLabel(QStringLiteral("Места «Игрок по сети» займут друзья со своих компьютеров.\n"
                                  "Пока место не занято, за него играет компьютер."),
                   &dialog);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    // The range goes in before the value because a spin box clamps what it is given: 80 would show
    // as 1024, and under the default maximum of 99 a port of 5000 would be cut. An offered 0 also
    // becomes 1024, so this dialog never answers with "any free port".
    auto* port = new QSpinBox(&dialog);
    port->setObjectName(QStringLiteral("PortBox"));
    port->setRange(1024, 65535);
    port->setValue(offered);
    form->addRow(QStringLiteral("Порт:"), port);
    // Each entry carries the address to listen on as its data, empty for every interface. An
    // offered address that is no longer in the list is not found (-1), which the max turns into
    // entry 0, all networks.
    auto* where = new QComboBox(&dialog);
    where->setObjectName(QStringLiteral("AddressBox"));
    where->addItem(QStringLiteral("из всех сетей этого компьютера"), QString());
    // The loopback is skipped because it has an entry of its own below; OwnAddresses returns it
    // when the computer has no other address.
    for (const QString& own : OwnAddresses())
        if (own != QLatin1String("127.0.0.1"))
            where->addItem(QStringLiteral("только по адресу %1").arg(own), own);
    where->addItem(QStringLiteral("только с этого компьютера"), QStringLiteral("127.0.0.1"));
    where->setCurrentIndex(std::max(0, where->findData(address)));
    form->addRow(QStringLiteral("Гости подключаются:"), where);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Открыть стол"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel, Escape and closing the window all end here as not accepted.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return HostPlace{where->currentData().toString(), port->value()};
}

std::optional<JoinRequest> AskJoin(QWidget* parent, const JoinRequest& last) {
    JoinDialog dialog(last, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Request();
}

QString InvitationText(const net::NetHost& host, const net::NetTable& table) {
    // The single args fill %1 and %2 in turn, and the last call fills %3 and %4 together. A table
    // listening on every interface has no one address to tell, so all of this computer's are
    // listed, joined by "или".
    return QStringLiteral(
               "Стол открыт. Скажите друзьям:\n\n"
               "адрес: %1\nпорт: %2\nкод стола: %3\n\n"
               "Из браузера — по ссылке: %4\n\n"
               "Код показан один раз.\n"
               "Соединение не шифруется: через интернет играйте по туннелю SSH или VPN.")
        .arg(host.Address() == QHostAddress(QHostAddress::Any)
                 ? OwnAddresses().join(QStringLiteral(" или "))
                 : host.Address().toString())
        .arg(host.Port())
        .arg(table.Code(), InvitationLink(host, table));
}

QString InvitationLink(const net::NetHost& host, const net::NetTable& table) {
    // The net:: is needed: the bare name would find this function, which takes a host and a table.
    return net::InvitationLink(host.Address(), host.Port(), table.Code());
}

QImage QrCode(const QString& text, int module) {
    const QByteArray bytes = text.toUtf8();
    // The library allocates the code, so QRcode_free is its deleter on every way out. Version 0
    // lets the library choose the smallest symbol that holds the bytes.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code) return {};
    // Four modules of light all round, as readers expect.
    constexpr int kQuiet = 4;
    // For example, a code 21 modules wide gets a side of 21 + 8 = 29, which is 174 pixels at 6 a
    // module.
    const int side = code->width + 2 * kQuiet;
    QImage image(side * module, side * module, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // A new QImage holds undefined pixels; filling with index 0 makes it all light, quiet zone
    // included, so the loop sets dark ones alone.
    image.fill(0);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of a module's byte tells dark from light; the others mark its
            // role in the symbol.
            if (!(code->data[y * code->width + x] & 1)) continue;
            for (int dy = 0; dy < module; ++dy)
                for (int dx = 0; dx < module; ++dx)
                    image.setPixel((x + kQuiet) * module + dx, (y + kQuiet) * module + dy, 1);
        }
    return image;
}

void ShowInvitation(QWidget* parent, const QString& text, const QString& link) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InvitationDialog"));
    dialog.setWindowTitle(QStringLiteral("Стол открыт"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* words = new QLabel(text, &dialog);
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(words);
    // A link too long for a code gives a null image, and the dialog then shows the words alone.
    const QImage code = QrCode(link);
    if (!code.isNull()) {
        auto* picture = new QLabel(&dialog);
        picture->setObjectName(QStringLiteral("InvitationCode"));
        picture->setPixmap(QPixmap::fromImage(code));
        picture->setAlignment(Qt::AlignCenter);
        picture->setToolTip(link);
        layout->addWidget(picture);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

}  // namespace lumo
