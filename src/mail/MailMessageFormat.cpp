/*
 * Turns a TOutgoingMail into MIME bytes, and MIME bytes back into a TMailHeader and a
 * TMailContent, with VMime. VmimeMessageFormat does the VMime-level work. compose builds one text
 * part, the attachments, Date and Message-ID. header takes the sender, the first To recipient, the
 * subject and the arrival time. content takes the note text and saves the attachments into a new
 * folder. MailMessageFormat wraps each of these with byte conversion and turns VMime exceptions
 * into TMailError. Each path calls initialise before touching VMime, so the platform handler is
 * set once.
 */
#include "mail/MailMessageFormat.h"

#include "mail/MailText.h"
#include "mail/VmimeMessageFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimeZone>

#include <vmime/addressList.hpp>
#include <vmime/charset.hpp>
#include <vmime/constants.hpp>
#include <vmime/dateTime.hpp>
#include <vmime/emailAddress.hpp>
#include <vmime/exception.hpp>
#include <vmime/fileAttachment.hpp>
#include <vmime/htmlTextPart.hpp>
#include <vmime/mailbox.hpp>
#include <vmime/mailboxGroup.hpp>
#include <vmime/mailboxList.hpp>
#include <vmime/messageBuilder.hpp>
#include <vmime/messageId.hpp>
#include <vmime/messageParser.hpp>
#include <vmime/relay.hpp>
#include <vmime/stringContentHandler.hpp>
#include <vmime/text.hpp>
#include <vmime/utility/outputStreamStringAdapter.hpp>

#include <vmime/platform.hpp>
#include <vmime/platforms/posix/posixHandler.hpp>

#include <mutex>

namespace
{

std::string utf8(const QString& text)
{
    // toStdString yields UTF-8, the charset every composed header and body is declared in.
    return text.toStdString();
}

// A received text in UTF-8 as a QString without CR, LF or NUL.
QString receivedValue(const vmime::text& text)
{
    // getConvertedText decodes encoded words from their various charsets into UTF-8 before
    // cleaning.
    return MailText::headerValue(
        QString::fromStdString(text.getConvertedText(vmime::charsets::UTF_8)));
}

// The bytes of a text in `charset` as a QString; bytes the charset does not explain are read
// as UTF-8 when they are valid UTF-8, as Latin-1 otherwise.
QString decodeText(const std::string& bytes, const vmime::charset& charset)
{
    // convert throws for a charset VMime cannot handle, which leads to the fallback below.
    try {
        std::string converted;
        vmime::charset::convert(bytes, converted, charset, vmime::charsets::UTF_8);
        return QString::fromStdString(converted);
    } catch (const vmime::exception&) {
        const QByteArray raw = QByteArray::fromStdString(bytes);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(raw);
        // A lone byte 0xE9 is not valid UTF-8, so it is read as Latin-1 and becomes "é".
        return decoder.hasError() ? QString::fromLatin1(raw) : text;
    }
}

std::string extracted(const vmime::contentHandler& data)
{
    std::string bytes;
    // The adapter appends whatever extract writes into bytes, with the transfer encoding undone.
    vmime::utility::outputStreamStringAdapter stream(bytes);
    data.extract(stream);
    return bytes;
}

QString normalisedLineEnds(QString text)
{
    // CRLF is replaced first, so it becomes one "\n" and not two; the remaining lone CRs follow.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

vmime::emailAddress address(const QString& text, const char* role)
{
    const QString clean = MailText::headerValue(text).trimmed();
    // An empty or blank value throws with the role, for example "The message has no From address."
    if (clean.isEmpty())
        throw TMailError(QStringLiteral("The message has no %1 address.").arg(QLatin1String(role)));
    return vmime::emailAddress(utf8(clean));
}

vmime::mailbox mailbox(const QString& displayName, const QString& addressText, const char* role)
{
    const vmime::emailAddress email = address(addressText, role);
    const QString name = MailText::headerValue(displayName).trimmed();
    // The name is dropped when empty or equal to the address, so the header never reads "a@b
    // <a@b>".
    if (name.isEmpty() || name == MailText::headerValue(addressText).trimmed())
        return vmime::mailbox(email);
    return vmime::mailbox(vmime::text(utf8(name), vmime::charsets::UTF_8), email);
}

vmime::shared_ptr<vmime::attachment> fileAttachment(const QString& path)
{
    const QFileInfo info(path);
    // Checked here so that a missing or unreadable file fails with a readable message before VMime
    // tries to open it.
    if (!info.isFile() || !info.isReadable())
        throw TMailError(QStringLiteral("The file %1 cannot be read.").arg(path));
    const QString type = QMimeDatabase().mimeTypeForFile(info).name();
    // The MIME type comes from the file's name and content; the path is in the local 8-bit
    // encoding for VMime's POSIX file access.
    auto attachment = vmime::make_shared<vmime::fileAttachment>(
        QFile::encodeName(info.absoluteFilePath()).toStdString(), vmime::mediaType(utf8(type)));
    // Only the bare file name, UTF-8 encoded, is announced to the recipient, not the full path.
    attachment->getFileInfo().setFilename(
        vmime::word(utf8(MailText::headerValue(info.fileName())), vmime::charsets::UTF_8));
    return attachment;
}

QDateTime dateTime(const vmime::datetime& date)
{
    const QDate day(date.getYear(), date.getMonth(), date.getDay());
    const QTime time(date.getHour(), date.getMinute(), date.getSecond());
    // A date with out-of-range fields gives a null QDateTime, which lets header fall back to the
    // Date field.
    if (!day.isValid() || !time.isValid())
        return {};
    // The zone is in minutes: +0200 gives 120, so the offset is 7200 seconds; the time is then
    // shown in local time.
    return QDateTime(day, time, QTimeZone(date.getZone() * 60)).toLocalTime();
}

// Writes an attachment's decoded content into a file it creates.
class FileOutputStream : public vmime::utility::outputStream
{
public:
    explicit FileOutputStream(QFile& file) : mFile(file) {}
    void flush() override {}
    bool failed() const { return mFailed; }

protected:
    // After the first short write, later data is ignored; the failure is reported through failed()
    // once extraction ends.
    void writeImpl(const vmime::byte_t* const data, const size_t count) override
    {
        if (!mFailed &&
            mFile.write(reinterpret_cast<const char*>(data), qint64(count)) != qint64(count))
            mFailed = true;
    }

private:
    QFile& mFile;
    bool mFailed = false;
};

QString newAttachmentFolder(const QString& attachmentRoot)
{
    if (!QDir().mkpath(attachmentRoot))
        throw TMailError(QStringLiteral("The folder %1 cannot be created.").arg(attachmentRoot));
    // The X's are replaced with random characters; auto-removal is turned off so the folder
    // outlives the QTemporaryDir object.
    QTemporaryDir folder(QDir(attachmentRoot).filePath(QStringLiteral("message-XXXXXX")));
    if (!folder.isValid())
        throw TMailError(QStringLiteral("No folder for the attachments can be created in %1: %2")
                             .arg(attachmentRoot, folder.errorString()));
    folder.setAutoRemove(false);
    return folder.path();
}

QString saveAttachment(const vmime::attachment& attachment, const QString& folder)
{
    // The stored name is decoded to UTF-8 and passed through MailText::attachmentFileName before a
    // free path is chosen in the folder.
    const QString name = MailText::attachmentFileName(
        QString::fromStdString(attachment.getName().getConvertedText(vmime::charsets::UTF_8)));
    QString path = MailText::freeFilePath(folder, name);
    QFile file(path);
    // Never replaces a file: another name is taken when one appeared meanwhile.
    while (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (!QFileInfo::exists(path))
            throw TMailError(QStringLiteral("The attachment %1 cannot be saved: %2")
                                 .arg(path, file.errorString()));
        path = MailText::freeFilePath(folder, name);
        file.setFileName(path);
    }
    FileOutputStream stream(file);
    attachment.getData()->extract(stream);
    // A failed flush counts too, so data left in the buffer that cannot be written is not taken as
    // saved.
    if (stream.failed() || !file.flush())
        throw TMailError(
            QStringLiteral("The attachment %1 cannot be saved: %2").arg(path, file.errorString()));
    return path;
}

vmime::shared_ptr<vmime::message> parsed(const QByteArray& bytes)
{
    // Parsing needs the platform handler set before any VMime work.
    VmimeMessageFormat::initialise();
    auto message = vmime::make_shared<vmime::message>();
    message->parse(bytes.toStdString());
    return message;
}

} // namespace

namespace VmimeMessageFormat
{

void initialise()
{
    static std::once_flag once;
    // call_once makes this work from several worker threads at the same time.
    std::call_once(once,
                   [] { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}

vmime::shared_ptr<vmime::message> compose(const TOutgoingMail& mail)
{
    initialise();
    vmime::messageBuilder builder;
    // The sender gets no display name; "From" names the role in the error text.
    builder.setExpeditor(mailbox(QString(), mail.fromAddress, "From"));
    builder.getRecipients().appendAddress(vmime::make_shared<vmime::mailbox>(
        mailbox(mail.recipientDisplayName, mail.recipientAddress, "recipient")));
    builder.setSubject(
        vmime::text(utf8(MailText::headerValue(mail.subject)), vmime::charsets::UTF_8));

    // "a\rb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc", the line end MIME bodies use.
    QString body = normalisedLineEnds(mail.noteText);
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    builder.getTextPart()->setCharset(vmime::charsets::UTF_8);
    builder.getTextPart()->setText(vmime::make_shared<vmime::stringContentHandler>(utf8(body)));

    // An unreadable attachment throws TMailError, and no message is built.
    for (const QString& path : mail.attachmentPaths)
        builder.appendAttachment(fileAttachment(path));

    vmime::shared_ptr<vmime::message> message = builder.construct();
    // Date and Message-ID are set after construct, on the finished header.
    message->getHeader()->Date()->setValue(vmime::datetime::now());
    message->getHeader()->MessageId()->setValue(vmime::messageId::generateId());
    return message;
}

TMailHeader header(const vmime::header& header)
{
    TMailHeader result;
    // A missing field, or one of another type, gives null, leaving that part of the result empty.
    if (auto from = header.findFieldValue<vmime::mailbox>(vmime::fields::FROM)) {
        result.origDisplayName = receivedValue(from->getName());
        result.origAddress =
            MailText::headerValue(QString::fromStdString(from->getEmail().toString()));
    }
    if (auto to = header.findFieldValue<vmime::addressList>(vmime::fields::TO)) {
        // toMailboxList flattens groups; only the first mailbox is kept.
        const std::vector<vmime::shared_ptr<vmime::mailbox>> mailboxes =
            to->toMailboxList()->getMailboxList();
        if (!mailboxes.empty())
            result.recipientAddress = MailText::headerValue(
                QString::fromStdString(mailboxes.front()->getEmail().toString()));
    }
    if (auto subject = header.findFieldValue<vmime::text>(vmime::fields::SUBJECT))
        result.subject = receivedValue(*subject);
    // The newest Received field is the arrival at the user's server; the Date field (when it
    // was written) stands in for it.
    if (auto received = header.findFieldValue<vmime::relay>(vmime::fields::RECEIVED))
        result.dateReceived = dateTime(received->getDate());
    if (!result.dateReceived.isValid()) {
        if (auto date = header.findFieldValue<vmime::datetime>(vmime::fields::DATE))
            result.dateReceived = dateTime(*date);
    }
    return result;
}

TMailContent content(const vmime::shared_ptr<const vmime::message>& message,
                     const QString& attachmentRoot)
{
    TMailContent result;
    const vmime::messageParser parser(message);
    QString htmlText;
    // The first text/plain part wins and ends the loop. Only the first HTML part is kept, and it
    // prefers its plain-text alternative. Without one, its HTML is converted to text.
    for (const vmime::shared_ptr<const vmime::textPart>& part : parser.getTextPartList()) {
        const vmime::mediaType type = part->getType();
        if (type.getSubType() == vmime::mediaTypes::TEXT_PLAIN) {
            result.noteText = decodeText(extracted(*part->getText()), part->getCharset());
            break;
        }
        if (type.getSubType() == vmime::mediaTypes::TEXT_HTML && htmlText.isNull()) {
            auto html = vmime::dynamicCast<const vmime::htmlTextPart>(part);
            const std::string plain = html ? extracted(*html->getPlainText()) : std::string();
            htmlText = plain.empty() ? MailText::textFromHtml(decodeText(
                                           extracted(*part->getText()), part->getCharset()))
                                     : decodeText(plain, part->getCharset());
        }
    }
    // HTML text is used only when there is no plain text part.
    if (result.noteText.isNull())
        result.noteText = htmlText;
    result.noteText = normalisedLineEnds(result.noteText);
    // NUL characters are removed so the text holds none.
    result.noteText.remove(QChar(0));

    const auto attachments = parser.getAttachmentList();
    // No folder is created for a message without attachments.
    if (attachments.empty())
        return result;
    // One new folder per message holds all of its attachments.
    const QString folder = newAttachmentFolder(attachmentRoot);
    for (const vmime::shared_ptr<const vmime::attachment>& attachment : attachments)
        result.attachmentPaths.append(saveAttachment(*attachment, folder));
    return result;
}

} // namespace VmimeMessageFormat

namespace MailMessageFormat
{

QByteArray compose(const TOutgoingMail& mail)
{
    try {
        // generate writes the whole message, header and body, as one string.
        return QByteArray::fromStdString(VmimeMessageFormat::compose(mail)->generate());
    } catch (const vmime::exception& error) {
        throw TMailError(QStringLiteral("The message cannot be written: %1")
                             .arg(QString::fromStdString(error.what())));
    }
}

TMailHeader header(const QByteArray& message)
{
    try {
        return VmimeMessageFormat::header(*parsed(message)->getHeader());
    } catch (const vmime::exception& error) {
        throw TMailError(QStringLiteral("The message cannot be read: %1")
                             .arg(QString::fromStdString(error.what())));
    }
}

TMailContent content(const QByteArray& message, const QString& attachmentRoot)
{
    try {
        return VmimeMessageFormat::content(parsed(message), attachmentRoot);
    } catch (const vmime::exception& error) {
        throw TMailError(QStringLiteral("The message cannot be read: %1")
                             .arg(QString::fromStdString(error.what())));
    }
}

} // namespace MailMessageFormat
