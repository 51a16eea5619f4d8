#include "screens/authoring/authoring_theme.h"

#include <QHash>

QString AuthoringTheme::icon(const QString &name)
{
    static const QHash<QString, QString> paths{
        {QStringLiteral("textFormat"), QStringLiteral("M5 5h14M12 5v14M8 19h8")},
        {QStringLiteral("bold"), QStringLiteral("M7 4h6a4 4 0 0 1 0 8H7zM7 12h7a4 4 0 0 1 0 8H7z")},
        {QStringLiteral("underline"), QStringLiteral("M7 4v7a5 5 0 0 0 10 0V4M5 20h14")},
        {QStringLiteral("italic"), QStringLiteral("M10 4h8M6 20h8M15 4L9 20")},
        {QStringLiteral("help"),
         QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18zM9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.7.3-1 .9-1 1.7v.5M12 17v.5")},
        {QStringLiteral("notes"), QStringLiteral("M5 4h14v16H5zM8 8h8M8 12h8M8 16h5")},
        {QStringLiteral("image"),
         QStringLiteral("M3 5h18v14H3zM3 16l5-5 4 4 3-3 6 6M15.5 7.5a1.5 1.5 0 1 0 0 3 1.5 1.5 0 1 0 0-3z")},
        {QStringLiteral("audio"),
         QStringLiteral("M9 18V5l10-2v13M9 18a3 3 0 1 1-6 0 3 3 0 1 1 6 0zM19 16a3 3 0 1 1-6 0 3 3 0 1 1 6 0z")},
        {QStringLiteral("video"), QStringLiteral("M3 6h12v12H3zM15 10l6-3v10l-6-3z")},
        {QStringLiteral("checkCircle"), QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18zM8 12.5l3 3 5-6")},
        {QStringLiteral("more"), QStringLiteral("M12 5v.5M12 12v.5M12 19v.5")},
        {QStringLiteral("headphones"), QStringLiteral("M4 15v-3a8 8 0 0 1 16 0v3M4 15h3v5H4zM17 15h3v5h-3z")},
        {QStringLiteral("refresh"), QStringLiteral("M20 11a8 8 0 1 0-2.3 5.7M20 4v7h-7")},
        {QStringLiteral("plus"), QStringLiteral("M12 5v14M5 12h14")},
        {QStringLiteral("chevronDown"), QStringLiteral("M6 9l6 6 6-6")},
        {QStringLiteral("expand"), QStringLiteral("M14 4h6v6M10 20H4v-6M20 4l-7 7M4 20l7-7")},
        {QStringLiteral("openInNew"), QStringLiteral("M14 4h6v6M20 4l-9 9M18 14v6H4V6h6")},
        {QStringLiteral("file"), QStringLiteral("M6 3h8l5 5v13H6zM14 3v5h5")},
        {QStringLiteral("errorOutline"), QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18zM12 7.5v6M12 16.5v.5")},
    };
    return paths.value(name);
}
