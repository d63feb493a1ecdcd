#pragma once

#include "common/Collaborators.h"
#include "common/mail/DocumentMail.h"
#include "store/MailAccount.h"
#include "support/MailTestPeers.h"

// A document window's mail account pointed at a local SMTP test server (plain SMTP with a
// password, as a user who chose no encryption), and the server that takes it.
struct LocalMailServer
{
    static SmtpTestServer::Options options()
    {
        SmtpTestServer::Options o;
        o.user = QStringLiteral("biuro@firma.pl");
        o.password = QStringLiteral("haslo");
        return o;
    }

    // Gives the windows of `shared` the account and `window` a transport with a short timeout.
    template <typename Window>
    static void use(Collaborators& shared, Window& window, const SmtpTestServer& server)
    {
        MailTransport transport;
        transport.timeoutMs = 10000;
        use(shared, window, server.port(), transport);
    }

    template <typename Window>
    static void use(Collaborators& shared, Window& window, quint16 port, const MailTransport& transport)
    {
        shared.mailSettings = [port] {
            MailSettings s;
            s.account.senderName = QStringLiteral("Firma");
            s.account.mailbox = QStringLiteral("biuro@firma.pl");
            s.account.server = QStringLiteral("127.0.0.1");
            s.account.port = QString::number(port);
            s.account.password = QStringLiteral("haslo");
            s.account.encryption = MailAccount::Encryption::None;
            s.signature.company = QStringLiteral("FIRMA");
            return s;
        };
        window.setMailTransport(transport);
    }
};
