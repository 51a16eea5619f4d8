/*
 * Sets up the roles QML reads from a notice row: the id as text and the title clipped for display.
 */
#include "view_model/notices/notice_list_model.h"

#include "utils/display_text.h"

NoticeListModel::NoticeListModel(QObject *parent)
    : RecordListModel<NoticeModel>(
          {
              {QByteArrayLiteral("noticeId"), [](const NoticeModel &n) { return QVariant(n.idText()); }},
              {QByteArrayLiteral("title"), [](const NoticeModel &n) { return QVariant(DisplayText::clipped(n.titleText())); }},
          },
          parent)
{
}
