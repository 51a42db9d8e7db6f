// «Подключиться к столу»: where the table a friend opened is, its code, and the name to sit down
// under. What is typed is checked as it is typed; the button stays off, and a line under the
// fields says what is wrong, until everything would be taken by the host.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

// A host name is at most this long (RFC 1035); an address longer than that is nobody's.
inline constexpr int kLongestAddress = 253;

struct JoinRequest {
    QString address;
    quint16 port = 0;
    QString code;
    QString name;        // empty for a watcher that gave none
    bool watch = false;  // only watching: no seat, no move, the name not needed
    bool operator==(const JoinRequest&) const = default;
};

// The fields as typed.
struct JoinFields {
    QString address, port, code, name;
    bool watch = false;
};

// What is wrong with the fields, the first thing in their order, in a sentence for the player;
// "" when they will do.
QString JoinProblem(const JoinFields& fields);
// The request of fields without a problem: trimmed, the code in capitals.
JoinRequest JoinRequestOf(const JoinFields& fields);

class JoinDialog : public QDialog {
    Q_OBJECT

  public:
    // Opens with the address, port and name of the last time (the code is never kept).
    explicit JoinDialog(const JoinRequest& last, QWidget* parent = nullptr);

    JoinFields Fields() const;
    JoinRequest Request() const { return JoinRequestOf(Fields()); }

    QLineEdit* AddressEdit;
    QLineEdit* PortEdit;
    QLineEdit* CodeEdit;
    QLineEdit* NameEdit;
    QCheckBox* WatchBox;
    QLabel* ProblemLabel;
    QPushButton* OkButton;

  private:
    void Check();
};

}  // namespace lumo
