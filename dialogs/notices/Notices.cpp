#include "dialogs/notices/Notices.h"

#include <QMetaObject>
#include <QPushButton>

namespace {

Notices::Answerer &TestAnswerer()
{
    static Notices::Answerer answerer;
    return answerer;
}

QMessageBox *NewOpenBox(QWidget *parent, const QString &title, const QString &text)
{
    if (const Notices::Answerer &answer = TestAnswerer())
        answer({Notices::Style::Open, title, text});
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace

void Notices::Warn(QWidget *parent, const QString &title, const QString &text)
{
    if (const Answerer &answer = TestAnswerer())
        answer({Style::Blocking, title, text});
    else
        QMessageBox::warning(parent, title, text);
}

void Notices::Inform(QWidget *parent, const QString &title, const QString &text)
{
    if (const Answerer &answer = TestAnswerer())
        answer({Style::Blocking, title, text});
    else
        QMessageBox::information(parent, title, text);
}

bool Notices::Ask(QWidget *parent, const QString &title, const QString &text)
{
    if (const Answerer &answer = TestAnswerer())
        return answer({Style::Blocking, title, text}) == QMessageBox::Yes;
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void Notices::WarnLater(QWidget *parent, const QString &title, const QString &text)
{
    QMetaObject::invokeMethod(parent, [parent, title, text] {
        if (const Answerer &answer = TestAnswerer())
            answer({Style::Queued, title, text});
        else
            QMessageBox::warning(parent, title, text);
    }, Qt::QueuedConnection);
}

bool Notices::IsOpen(Kind kind, const QString &server) const
{
    const auto found = openBoxes.find({kind, server});
    return found != openBoxes.end() && found->second && found->second->isVisible();
}

QMessageBox *Notices::OpenOnce(Kind kind, const QString &server, QWidget *parent, const QString &title,
                               const QString &text)
{
    if (IsOpen(kind, server))
        return nullptr;
    QMessageBox *box = NewOpenBox(parent, title, text);
    box->setModal(true);
    openBoxes[{kind, server}] = box;
    box->show();
    return box;
}

QMessageBox *Notices::OpenOrRenew(Kind kind, const QString &server, QWidget *parent, const QString &title,
                                  const QString &text, const QString &action, std::function<void()> onAction)
{
    QMessageBox *box = nullptr;
    if (IsOpen(kind, server)) {
        box = openBoxes[{kind, server}];
        box->setWindowTitle(title);
        box->setText(text);
        // The action of the older news goes with it.
        for (QAbstractButton *button : box->buttons()) {
            if (box->standardButton(button) == QMessageBox::NoButton) {
                box->removeButton(button);
                delete button;
            }
        }
    } else {
        box = NewOpenBox(parent, title, text);
        openBoxes[{kind, server}] = box;
    }
    if (!action.isEmpty()) {
        QPushButton *button = box->addButton(action, QMessageBox::AcceptRole);
        QObject::connect(button, &QPushButton::clicked, box, std::move(onAction));
    }
    box->show();
    return box;
}

void Notices::SetAnswerer(Answerer answerer)
{
    TestAnswerer() = std::move(answerer);
}
