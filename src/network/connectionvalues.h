#pragma once

#include <QString>
#include <QtGlobal>

// The connection settings that server access reads when a loader is set up: where the
// terminal server is and how many providers a page asks for (SrvConnectionSettings), and
// where the provider image server is (group "CONNECTION", keys "images_host" and
// "images_port", whose defaults are the program's image host and port 443).
struct ConnectionValues
{
    QString host;
    quint16 port = 443;
    int providersPageSize = 512;
    QString imagesHost;
    quint16 imagesPort = 443;

    // The values stored now, each with its default when absent.
    static ConnectionValues read();

    static constexpr const char* kGroup = "CONNECTION";
    static constexpr const char* kHostKey = "host";
    static constexpr const char* kPortKey = "port";
    static constexpr const char* kPageSizeKey = "downloaded_providers_count";
    static constexpr const char* kImagesHostKey = "images_host";
    static constexpr const char* kImagesPortKey = "images_port";

    // The provider image server of this deployment, separate from the terminal server.
    static constexpr const char* kDefaultImagesHost = "images.quorvex.ru";
    static constexpr quint16 kDefaultImagesPort = 443;
};
