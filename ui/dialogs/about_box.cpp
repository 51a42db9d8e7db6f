/*
 * Builds the "about" dialog, which has two faces on one panel. The credits panel fills the whole
 * window and is the parent of the icon, labels, links and button. A double click on the icon makes
 * the panel active, and the panel's own DblClick makes it inactive again. The two links open the
 * web site, or the rules when no site is set, and a new letter. All places are fixed pixels, which
 * the fixed window size relies on.
 */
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

// Serves both as the title label and as the first line of the credits.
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
        QStringLiteral("© Vincent Bermel,"),
        QStringLiteral("GNU LGPL 3 или новее,"),
        QStringLiteral("по колоде «Atlasnye»"),
        QStringLiteral("Дмитрия Фомина (CC0 1.0)"),
        QStringLiteral("по рисунку А. И. Шарлеманя"),
        QStringLiteral("1862 года"),
        "",
        QStringLiteral("Из пакета gnome-cards-data"),
        QStringLiteral("(AisleRiot, проект GNOME):"),
        QStringLiteral("© Jonathan Blandford,"),
        QStringLiteral("Anders Carlsson,"),
        QStringLiteral("Neil Roberts,"),
        QStringLiteral("Christian Persch и другие,"),
        QStringLiteral("GNU GPL 3 или новее"),
        "",
        QStringLiteral("Рубашки, масти и буквы"),
        QStringLiteral("нарисованы для ЛУМО"),
        "",
        QStringLiteral("Сделано на C++ и Qt 6"),
        "",
        QStringLiteral("Спасибо, что играете!"),
    };
}

// The parent owns the label, and `place` is in the parent's coordinates.
QLabel* Text(const QString& name, const QString& text, QWidget* parent, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

}  // namespace

// A label that acts as a link: underlined, with a hand cursor, and coloured while the mouse is
// over it.
LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    ShowHover(false);
}

void LinkLabel::ShowHover(bool over) {
    QPalette p = palette();
    // The colour comes from a fresh application palette, not from the label's own, which this
    // method overwrites; that is how leaving the label finds the normal colour again.
    p.setColor(QPalette::WindowText,
               QPalette().color(over ? QPalette::Highlight : QPalette::WindowText));
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    ShowHover(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    ShowHover(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label does not count, so a press can be called off by dragging away
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    QLabel::mouseReleaseEvent(event);
}

// Both texts are fixed when the program is built. Either may be empty, and the dialog then words
// its link differently.
AboutLinks AboutLinks::Configured() {
    return {QStringLiteral(LUMO_WEB_URL), QStringLiteral(LUMO_MAIL_ADDRESS)};
}

// `showHelp` may be an empty function; it is called only when there is no web address to open.
AboutBox::AboutBox(const PictureSource& pictures, std::function<void()> showHelp, AboutLinks links,
                   QWidget* parent)
    : QDialog(parent), showHelp_(std::move(showHelp)), links_(std::move(links)) {
    setObjectName("AboutBox");
    setWindowTitle("О программе");
    // A dialog frame without title-bar buttons: "OK", Enter or Esc close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(267, 192);
    UseDialogFont(this);

    // Created first, since the widgets below are its children and are drawn over it.
    Credits = new CreditsPanel(this);
    Credits->setGeometry(rect());
    Credits->SetLines(CreditLines());
    QPixmap glyph = pictures("ABOUT");
    // A picture without transparency of its own uses magenta as its background; the mask makes
    // exactly those pixels transparent. One with an alpha channel is left as it is.
    if (!glyph.hasAlphaChannel()) glyph.setMask(glyph.createMaskFromColor(QColor(255, 0, 255)));
    Credits->SetGlyph(glyph);
    connect(Credits, &CreditsPanel::DblClick, this, &AboutBox::CreditsDoubleClicked);

    AppIcon = new QLabel(Credits);
    AppIcon->setObjectName("AppIcon");
    AppIcon->setGeometry(12, 8, 32, 32);
    AppIcon->setPixmap(pictures("ICON"));
    AppIcon->setScaledContents(true);
    AppIcon->setCursor(Qt::PointingHandCursor);
    // QLabel has no signal for a double click, so the dialog watches the icon's events itself.
    AppIcon->installEventFilter(this);

    TitleLabel = Text("TitleLabel", kTitle, Credits, {80, 10, 145, 29});
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    TitleLabel->setAlignment(Qt::AlignCenter);
    TitleLabel->setWordWrap(true);
    VersionLabel = Text("VersionLabel", QStringLiteral("Версия ") + QStringLiteral(LUMO_VERSION),
                        Credits, {109, 47, 120, 13});
    NoticeLabel = Text("NoticeLabel", kNotice, Credits, {24, 66, 214, 13});
    NoticeLabel->setAlignment(Qt::AlignCenter);

    TopRule = new QFrame(Credits);
    TopRule->setObjectName("TopRule");
    TopRule->setFrameShape(QFrame::HLine);
    TopRule->setFrameShadow(QFrame::Sunken);
    TopRule->setGeometry(5, 96, 257, 2);

    // Text, tooltip and action of this link all follow from whether there is a web address;
    // OpenWebLink makes the same test again on a click.
    const bool hasWeb = !links_.web.isEmpty();
    WebLink = new LinkLabel(hasWeb ? links_.web : QStringLiteral("Правила игры"), Credits);
    WebLink->setObjectName("WebLink");
    WebLink->setToolTip(hasWeb ? "Подключиться к Web-сайту" : "Открыть правила игры");
    WebLink->setGeometry(70, 111, 127, 13);
    connect(WebLink, &LinkLabel::Click, this, &AboutBox::OpenWebLink);

    MailLink = new LinkLabel(
        "E-Mail: " + (links_.mail.isEmpty() ? QStringLiteral("написать письмо") : links_.mail),
        Credits);
    MailLink->setObjectName("MailLink");
    MailLink->setToolTip("Написать письмо");
    MailLink->setGeometry(70, 135, 130, 13);
    // A long address widens its link about the same middle instead of being cut off.
    for (LinkLabel* link : {WebLink, MailLink}) {
        // The 6 pixels are room to spare around the text. A text 193 wide needs 199, more than the
        // 127 of WebLink, so the link moves to x = (267 - 199) / 2 = 34.
        const int needed = link->fontMetrics().horizontalAdvance(link->text()) + 6;
        if (needed <= link->width()) continue;
        // At most 267 - 8 = 259, which leaves 4 pixels at each side; a still longer text is cut.
        const int linkWidth = std::min(needed, width() - 8);
        link->setGeometry((width() - linkWidth) / 2, link->y(), linkWidth, link->height());
    }
    connect(MailLink, &LinkLabel::Click, this, &AboutBox::OpenMailLink);

    OkBtn = new QPushButton("OK", Credits);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setGeometry(95, 163, 77, 25);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Only the icon's double click is taken here; every other event goes on to QDialog.
bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AppIcon && event->type() == QEvent::MouseButtonDblClick) {
        AppIconDblClick();
        // Marks the event as handled. Otherwise the label would ignore it and Qt would pass it to
        // the parent, the credits panel, whose double click is tied to switching the credits off.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::AppIconDblClick() {
    Credits->SetActive(true);
}

void AboutBox::CreditsDoubleClicked() {
    Credits->SetActive(false);
}

void AboutBox::OpenWebLink() {
    // Without an address the link reads as the rules of the game, so it calls the help function;
    // if none was given, the click does nothing.
    if (links_.web.isEmpty()) {
        if (showHelp_) showHelp_();
        return;
    }
    QDesktopServices::openUrl(QUrl(links_.web));
}

void AboutBox::OpenMailLink() {
    // With no address configured this is a bare "mailto:", a letter with the recipient left to the
    // player.
    QDesktopServices::openUrl(QUrl("mailto:" + links_.mail));
}

}  // namespace lumo
