// The about box: title, version, notice, two links, and the credits that scroll once the icon
// is double-clicked.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <functional>

#include "ui/dialogs/picture_source.h"

class QFrame;
class QPushButton;

namespace lumo {

class CreditsPanel;

// A label that reads as a link: underlined, a hand cursor, the highlight colour while the mouse
// is over it, and a click.
class LinkLabel : public QLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

  signals:
    void Click();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ShowHover(bool over);
};

// Where the links lead. An empty web address stands for the game's own help, an empty mail
// address for a blank letter.
struct AboutLinks {
    QString web;
    QString mail;
    static AboutLinks Configured();  // as the build was told
};

class AboutBox : public QDialog {
    Q_OBJECT

  public:
    AboutBox(const PictureSource& pictures, std::function<void()> showHelp,
             AboutLinks links = AboutLinks::Configured(), QWidget* parent = nullptr);

    void AppIconDblClick();
    void CreditsDoubleClicked();
    void OpenWebLink();
    void OpenMailLink();

    CreditsPanel* Credits;
    QLabel* AppIcon;
    QLabel* TitleLabel;
    QLabel* VersionLabel;
    QLabel* NoticeLabel;
    QFrame* TopRule;
    LinkLabel* WebLink;
    LinkLabel* MailLink;
    QPushButton* OkBtn;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> showHelp_;
    AboutLinks links_;
};

}  // namespace lumo
