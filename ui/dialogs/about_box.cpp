#include "ui/dialogs/about_box.h"

#include <QBitmap>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "ui/dialogs/credits_panel.h"
#include "ui/dialogs/dialog_font.h"

namespace lumo {

namespace {

const QString kTitle = QStringLiteral("Карточная игра \"ЛУМО\"");
const QString kNotice = QStringLiteral("© 2026 Авторы ЛУМО · GNU GPL 3+");

QStringList CreditLines() {
    return {
        kTitle,
        "",
        QStringLiteral("Версия ") + QStringLiteral(LUMO_VERSION),
        "",
        QStringLiteral("© 2026 Авторы ЛУМО"),
        QStringLiteral("Свободная программа:"),
        QStringLiteral("GNU GPL версии 3 или новее"),
        "",
        QStringLiteral("Карты — колода «Атласные»"),
        QStringLiteral("из пакета gnome-cards-data"),
        QStringLiteral("(Aisleriot, проект GNOME):"),
        QStringLiteral("Jonathan Blandford,"),
        QStringLiteral("Anders Carlsson,"),
        QStringLiteral("Neil Roberts,"),
        QStringLiteral("Christian Persch"),
        "",
        QStringLiteral("Рубашки, масти и буквы"),
        QStringLiteral("нарисованы для ЛУМО"),
        "",
        QStringLiteral("Сделано на C++ и Qt 6"),
        "",
        QStringLiteral("Спасибо, что играете!"),
    };
}

QLabel* Text(const QString& name, const QString& text, QWidget* parent, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    RxLabel1MouseEnter(false);
}

void LinkLabel::RxLabel1MouseEnter(bool over) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText,
               QPalette().color(over ? QPalette::Highlight : QPalette::WindowText));
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    RxLabel1MouseEnter(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    RxLabel1MouseEnter(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    QLabel::mouseReleaseEvent(event);
}

AboutLinks AboutLinks::Configured() {
    return {QStringLiteral(LUMO_WEB_URL), QStringLiteral(LUMO_MAIL_ADDRESS)};
}

TAboutForm::TAboutForm(const PictureSource& pictures, std::function<void()> showHelp,
                       AboutLinks links, QWidget* parent)
    : QDialog(parent), showHelp_(std::move(showHelp)), links_(std::move(links)) {
    setObjectName("AboutForm");
    setWindowTitle("О программе");
    // A dialog frame without title-bar buttons: "OK", Enter or Esc close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(267, 192);
    UseDialogFont(this);

    SecretPanel1 = new CreditsPanel(this);
    SecretPanel1->setGeometry(rect());
    SecretPanel1->SetLines(CreditLines());
    QPixmap glyph = pictures("ABOUT");
    if (!glyph.hasAlphaChannel()) glyph.setMask(glyph.createMaskFromColor(QColor(255, 0, 255)));
    SecretPanel1->SetGlyph(glyph);
    connect(SecretPanel1, &CreditsPanel::DblClick, this, &TAboutForm::SecretPanel1DblClick);

    AppIcon = new QLabel(SecretPanel1);
    AppIcon->setObjectName("AppIcon");
    AppIcon->setGeometry(12, 8, 32, 32);
    AppIcon->setPixmap(pictures("ICON"));
    AppIcon->setScaledContents(true);
    AppIcon->setCursor(Qt::PointingHandCursor);
    AppIcon->installEventFilter(this);

    WebLabel = Text("WebLabel", kTitle, SecretPanel1, {80, 10, 145, 29});
    QFont bold = WebLabel->font();
    bold.setBold(true);
    WebLabel->setFont(bold);
    WebLabel->setAlignment(Qt::AlignCenter);
    WebLabel->setWordWrap(true);
    Label1 = Text("Label1", "Версия Первая", SecretPanel1, {109, 47, 120, 13});
    Label2 = Text("Label2", kNotice, SecretPanel1, {24, 66, 214, 13});
    Label2->setAlignment(Qt::AlignCenter);

    Bevel1 = new QFrame(SecretPanel1);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(5, 96, 257, 2);

    const bool hasWeb = !links_.web.isEmpty();
    RxLabel1 = new LinkLabel(hasWeb ? links_.web : QStringLiteral("Правила игры"), SecretPanel1);
    RxLabel1->setObjectName("RxLabel1");
    RxLabel1->setToolTip(hasWeb ? "Подключиться к Web-сайту" : "Открыть правила игры");
    RxLabel1->setGeometry(70, 111, 127, 13);
    connect(RxLabel1, &LinkLabel::Click, this, &TAboutForm::RxLabel1Click);

    RxLabel2 = new LinkLabel(
        "E-Mail: " + (links_.mail.isEmpty() ? QStringLiteral("написать письмо") : links_.mail),
        SecretPanel1);
    RxLabel2->setObjectName("RxLabel2");
    RxLabel2->setToolTip("Написать письмо");
    RxLabel2->setGeometry(70, 135, 130, 13);
    // A long address widens its link about the same middle instead of being cut off.
    for (LinkLabel* link : {RxLabel1, RxLabel2}) {
        const int needed = link->fontMetrics().horizontalAdvance(link->text()) + 6;
        if (needed <= link->width()) continue;
        const int linkWidth = std::min(needed, width() - 8);
        link->setGeometry((width() - linkWidth) / 2, link->y(), linkWidth, link->height());
    }
    connect(RxLabel2, &LinkLabel::Click, this, &TAboutForm::RxLabel2Click);

    OkBtn = new QPushButton("OK", SecretPanel1);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setGeometry(95, 163, 77, 25);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AppIcon && event->type() == QEvent::MouseButtonDblClick) {
        AppIconDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::AppIconDblClick() {
    SecretPanel1->SetActive(true);
}

void TAboutForm::SecretPanel1DblClick() {
    SecretPanel1->SetActive(false);
}

void TAboutForm::RxLabel1Click() {
    if (links_.web.isEmpty()) {
        if (showHelp_) showHelp_();
        return;
    }
    QDesktopServices::openUrl(QUrl(links_.web));
}

void TAboutForm::RxLabel2Click() {
    QDesktopServices::openUrl(QUrl("mailto:" + links_.mail));
}

}  // namespace lumo
