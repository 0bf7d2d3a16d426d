/*
 * Creates the e-mail window's widgets, names them and gives them their hints and pictures, then
 * lays them out. buildToolBar fills the tool buttons into the same TEMailControls that
 * buildEMailControls returns. showMode swaps the mode button's caption and picture. Every widget
 * has the window or its panel as parent, so the window owns them; the returned struct only holds
 * pointers to them.
 */
#include "mail/EMailControls.h"

#include "components/TImageList.h"
#include "components/TShader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

constexpr int kZipFieldLength = 255;
// showMode switches between these two captions. The tool bar starts with the receive caption while
// the button is unchecked.
const QString kSendModeCaption = QStringLiteral("   Send Mode  ");
const QString kReceiveModeCaption = QStringLiteral("Receive Mode");

QWidget* buildToolBar(QDialog* window, TEMailControls& c)
{
    auto* bar = new QWidget(window);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    // Each call appends one button, with its text under its picture, to the row. The order of the
    // calls below is therefore the left-to-right order of the bar.
    const auto button = [bar, row](const char* name, const QString& caption, const QString& hint,
                                   const QString& icon) {
        auto* toolButton = new QToolButton(bar);
        toolButton->setObjectName(QLatin1String(name));
        toolButton->setText(caption);
        toolButton->setToolTip(hint);
        toolButton->setIcon(TImageList::toolIcon(icon));
        toolButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        row->addWidget(toolButton);
        return toolButton;
    };
    c.receive = button("ReceiveBtn", QDialog::tr("Receive"), QDialog::tr("Receive EMail"), "email");
    c.send = button("SendBtn", QDialog::tr("Send"), QDialog::tr("Send EMail"), "next");
    c.mode = button("SRModeBtn", kReceiveModeCaption, QDialog::tr("Send or Receive EMail"), "open");
    // This is the only checkable tool button. Its caption does not follow the check state by
    // itself; showMode sets it.
    c.mode->setCheckable(true);
    c.forward = button("ForwardBtn", QDialog::tr("Forward"), QDialog::tr("Forward EMail"), "next");
    c.reply = button("ReplyBtn", QDialog::tr("Reply"), QDialog::tr("Reply to EMail"), "back");
    c.addAll = button("AddAllBtn", QDialog::tr("Add All"),
                      QDialog::tr("Select All EMail Addresses on the To EMail List"), "add");
    c.contacts =
        button("ContactsBtn", QDialog::tr("Contacts"), QDialog::tr("EMail Address Book"), "folder");
    c.add = button("AddBtn", QDialog::tr("Add"),
                   QDialog::tr("Add this Address to EMail Address Book"), "add");
    c.go = button("GoBtn", QDialog::tr("Go"), QDialog::tr("Go To Selected URL"), "internet");
    c.help = button("HelpBtn", QDialog::tr("Help"), QDialog::tr("Help with EMail Window"), "help");
    // The stretch after the last button keeps the buttons packed at the left when the window
    // widens.
    row->addStretch(1);
    return bar;
}

} // namespace

void TEMailControls::showMode(bool sending) const
{
    // Send mode pairs the padded send caption with the "email" picture. Receive mode pairs the
    // receive caption with the "open" picture, the same pair the tool bar starts with.
    mode->setText(sending ? kSendModeCaption : kReceiveModeCaption);
    mode->setIcon(TImageList::toolIcon(sending ? QStringLiteral("email") : QStringLiteral("open")));
}

TEMailControls buildEMailControls(QDialog* window)
{
    TEMailControls c;
    // Every control below the tool bar is a child of this panel.
    auto* panel = new TShader(window);
    panel->setObjectName(QStringLiteral("Shader1"));

    c.tree = new QTreeWidget(panel);
    c.tree->setObjectName(QStringLiteral("TreeView1"));
    c.tree->setHeaderHidden(true);
    c.date = new QLabel(panel);
    c.date->setObjectName(QStringLiteral("Label7"));
    // Starts hidden; when shown, it sits below the tree in the tree's column.
    c.date->hide();

    c.to = new QComboBox(panel);
    c.to->setObjectName(QStringLiteral("CMBTOADR"));
    c.to->setEditable(true);
    // Editable so that an address can be typed, but pressing Enter does not add the typed text to
    // the drop-down list.
    c.to->setInsertPolicy(QComboBox::NoInsert);
    c.from = new QLineEdit(panel);
    c.from->setObjectName(QStringLiteral("Text2"));
    c.subject = new QLineEdit(panel);
    c.subject->setObjectName(QStringLiteral("Text3"));
    c.message = new QTextEdit(panel);
    c.message->setObjectName(QStringLiteral("Text4"));
    c.message->setAcceptRichText(false);
    c.message->setLineWrapMode(QTextEdit::NoWrap);
    c.attachments = new QListWidget(panel);
    c.attachments->setObjectName(QStringLiteral("ListBox1"));
    c.attachments->setToolTip(QDialog::tr("Send and Reveive these Files"));
    c.log = new QListWidget(panel);
    c.log->setObjectName(QStringLiteral("ListBox2"));
    c.log->setToolTip(QDialog::tr("Send and Reveive these Files"));
    // Starts hidden in the same column as the attachment list. Showing it shares that column's
    // height with the attachment list, unless the attachment list is hidden.
    c.log->hide();
    c.zipFile = new QLineEdit(panel);
    c.zipFile->setObjectName(QStringLiteral("Text5"));
    c.zipFile->setToolTip(QDialog::tr("Attachment Path - Double Click to Locate Files"));
    c.zipFile->setMaxLength(kZipFieldLength);
    c.omitZip = new QCheckBox(QDialog::tr("Omit Zip File"), panel);
    c.omitZip->setObjectName(QStringLiteral("CHKOMITZIP"));
    c.omitZip->setToolTip(QDialog::tr("Omit Zip File and Send Files Individually"));

    // These buttons show a picture and a hint only; unlike the tool bar's buttons, they get no
    // caption.
    const auto pictureButton = [panel](const char* name, const QString& hint, const QString& icon) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setIcon(TImageList::toolIcon(icon));
        return button;
    };
    c.openMessage =
        pictureButton("OpnMsgBtn", QDialog::tr("Find Text File to Send as Message"), "text");
    c.openAttachment =
        pictureButton("OpenAttBtn", QDialog::tr("Find Files and Add to Attachment List"), "open");
    // Starts disabled; nothing here enables it.
    c.openAttachment->setEnabled(false);
    c.logToggle =
        pictureButton("EMLogBtn", QDialog::tr("Toggle between EMail Log and Message"), "day");

    auto* fields = new QGridLayout;
    int row = 0;
    // Each call fills one grid row: the caption in column 0 (with the field as its buddy), the
    // field in column 1, and an optional extra widget in column 2. row counts the calls made so
    // far.
    const auto addRow = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, panel);
        label->setBuddy(field);
        fields->addWidget(label, row, 0, Qt::AlignTop);
        fields->addWidget(field, row, 1);
        if (extra)
            fields->addWidget(extra, row, 2, Qt::AlignTop);
        ++row;
    };
    addRow(QDialog::tr("To Address:"), c.to);
    addRow(QDialog::tr("From Address:"), c.from);
    addRow(QDialog::tr("Subject:"), c.subject);
    addRow(QDialog::tr("Message:"), c.message, c.openMessage);
    auto* lists = new QWidget(panel);
    auto* listsLayout = new QVBoxLayout(lists);
    listsLayout->setContentsMargins(0, 0, 0, 0);
    listsLayout->addWidget(c.attachments);
    listsLayout->addWidget(c.log);
    auto* listButtons = new QWidget(panel);
    auto* listButtonsLayout = new QVBoxLayout(listButtons);
    listButtonsLayout->setContentsMargins(0, 0, 0, 0);
    listButtonsLayout->addWidget(c.openAttachment);
    listButtonsLayout->addWidget(c.logToggle);
    addRow(QDialog::tr("Attachments:"), lists, listButtons);
    addRow(QDialog::tr("Zip File:"), c.zipFile, c.omitZip);
    // Counted from the addRow calls above, row 3 is Message and row 4 is Attachments, so they
    // share spare height 2 to 1. Reordering those calls moves these stretches onto other rows.
    fields->setRowStretch(3, 2);
    fields->setRowStretch(4, 1);

    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(c.tree, 1);
    treeColumn->addWidget(c.date);
    auto* body = new QHBoxLayout;
    // The tree column takes 2 parts of the width and the fields take 5.
    body->addLayout(treeColumn, 2);
    body->addLayout(fields, 5);

    c.status = new QLabel(panel);
    c.status->setObjectName(QStringLiteral("StatusLine"));

    auto* inside = new QVBoxLayout(panel);
    inside->addLayout(body, 1);
    inside->addWidget(c.status);
    // The window's own layout is made here, which is why the window must have none yet. Zero
    // margins and spacing put the tool bar directly on top of the panel.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolBar fills the tool button members of c here, before c is returned.
    layout->addWidget(buildToolBar(window, c));
    layout->addWidget(panel, 1);
    return c;
}
