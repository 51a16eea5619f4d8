#pragma once

#include "model/notices/notice_model.h"
#include "view_model/paged_list_model.h"

// The notice list as QML sees it: the record, its id and title.
class NoticeListModel : public RecordListModel<NoticeModel>
{
public:
    explicit NoticeListModel(QObject *parent = nullptr);
};
