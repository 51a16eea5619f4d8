#pragma once

#include <QString>

// A file the user chose in the system's file dialog.
struct PickedFile
{
    QString path;
    QString name;
    qint64 size = 0;
};
