// SPDX-License-Identifier: GPL-2.0-or-later
// The clipboard's forms of the standings and of the server's address.
#include "ui/features/StandingsClipboard.h"

#include "framework/Text.h"
#include "report/HtmlOutput.h"
#include "report/JsonOutput.h"
#include "report/TextOutput.h"
#include "ui/features/ServerUrl.h"

#include <sstream>

namespace {

QString AddressText(const std::string& host, std::uint16_t port)
{
    return ToUnicode(host) + ':' + QString::number(port);
}

} // namespace

std::unique_ptr<QMimeData> StandingsMimeData(const AnsweredReply& reply)
{
    std::ostringstream text;
    // The reply's server, 8-bit text, becomes UTF-8 for the summary's heading.
    WriteStandingsSummary(text, reply, ToUnicode(reply.server).toStdString());
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromStdString(text.str()));
    data->setHtml(QString::fromStdString(StandingsToHtml(reply)));
    data->setData(QStringLiteral("application/json"),
                  QByteArray::fromStdString(StandingsToJson(reply)));
    return data;
}

std::unique_ptr<QMimeData> ServerAddressMimeData(const std::string& host, std::uint16_t port)
{
    auto data = std::make_unique<QMimeData>();
    // The URL form only when ServerUrl accepts the host; the text form is set always, so any host
    // still copies.
    if (const std::optional<QUrl> url = ServerUrl(host, port, QString()))
        data->setUrls({*url});
    data->setText(AddressText(host, port));
    return data;
}
