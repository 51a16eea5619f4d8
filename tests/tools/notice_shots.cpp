// ovik-notice-shots: signs in on a loopback backend, opens the notices from the home page's
// tile as a user would, and saves a picture of each notice screen. As a learner: the
// reader's list, a notice with images and files (top and scrolled to its files) and the
// full-screen viewer. As an administrator: the administrator's list and the form editing
// a notice with attachments.
//
//   ovik-notice-shots --origin http://127.0.0.1:8794 --out /tmp/shots --email minjun@ovik.test --password 'Learner#2024'

#include "model/notices/notice_model.h"
#include "shots_support.h"
#include "view_model/notices/notice_view_model.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using Shots::fail;

namespace {

// Only among shown items: the stack keeps the pages below the current one.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    return Shots::findItem(root, name, true);
}

QQuickItem *findByType(QQuickItem *root, const char *typeName)
{
    if (!root)
        return nullptr;
    if (QByteArray(root->metaObject()->className()).startsWith(typeName))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findByType(child, typeName))
            return found;
    }
    return nullptr;
}

// The listed notice with other files and the most images, else the one with most files.
std::optional<NoticeModel> richestNotice(const NoticeViewModel &viewModel)
{
    std::optional<NoticeModel> best;
    qsizetype bestScore = -1;
    for (const NoticeModel &notice : viewModel.filteredNotices()) {
        const auto attachments = notice.attachmentList();
        const auto images = std::count_if(attachments.cbegin(), attachments.cend(), [](const auto &a) { return a.isImage(); });
        const bool files = images < attachments.size();
        const qsizetype score = (images > 0 && files ? 1000 : 0) + images * 10 + attachments.size();
        if (score > bestScore) {
            best = notice;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Shots::Session shots(QStringLiteral("ovik-notice-shots"), QStringLiteral("http://127.0.0.1:8794"),
                         {QStringLiteral("minjun@ovik.test"), QStringLiteral("Learner#2024"),
                          QStringLiteral("Account e-mail (a learner or an administrator).")});
    shots.start(app);

    shots.waitForPage({QStringLiteral("UserHomePage"), QStringLiteral("AdminDashboardPage")});
    const bool admin = shots.page()->objectName() == QLatin1String("AdminDashboardPage");
    QQuickItem *tile = findItem(shots.page(), QStringLiteral("tile_notices"));
    if (!tile)
        fail(QStringLiteral("no notices tile"));
    shots.click(tile);
    shots.waitForPage({admin ? QStringLiteral("AdminNoticeScreen") : QStringLiteral("UserNoticeScreen")});
    QQuickItem *list = shots.page();
    auto *viewModel = list->property("viewModel").value<NoticeViewModel *>();
    if (!viewModel)
        fail(QStringLiteral("no notice view model"));
    shots.waitFor([&] { return !viewModel->isLoading() && !viewModel->filteredNotices().isEmpty(); }, QStringLiteral("notices"));
    const std::optional<NoticeModel> notice = richestNotice(*viewModel);
    if (!notice)
        fail(QStringLiteral("no notice to open"));

    if (admin) {
        shots.shoot(QStringLiteral("admin-list"));
        QMetaObject::invokeMethod(list, "goToEdit", Q_ARG(QVariant, QVariant::fromValue(*notice)));
        shots.waitForPage({QStringLiteral("AdminNoticeFormScreen")});
        QTest::qWait(1500);
        shots.shoot(QStringLiteral("admin-form"));
        if (auto *flick = findByType(shots.page(), "QQuickFlickable")) {
            flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toReal() - flick->height()));
            shots.shoot(QStringLiteral("admin-form-files"));
        }
        return 0;
    }

    shots.shoot(QStringLiteral("reader-list"));
    QQuickItem *listView = findByType(list, "NoticeListView");
    if (!listView)
        fail(QStringLiteral("no notice list"));
    QMetaObject::invokeMethod(listView, "viewRequested", Q_ARG(QVariant, QVariant::fromValue(*notice)));
    shots.waitForPage({QStringLiteral("NoticeDetailScreen")});
    QTest::qWait(1500);
    shots.shoot(QStringLiteral("notice-detail"));
    if (QQuickItem *scroll = findItem(shots.page(), QStringLiteral("noticeDetailScroll"))) {
        scroll->setProperty("contentY", std::max(0.0, scroll->property("contentHeight").toReal() - scroll->height()));
        shots.shoot(QStringLiteral("notice-detail-files"));
        scroll->setProperty("contentY", 0.0);
        QTest::qWait(300);
    }
    QQuickItem *thumb = findItem(shots.page(), QStringLiteral("noticeImageThumb"));
    if (!thumb)
        fail(QStringLiteral("the notice shows no image"));
    // The viewer opens over the detail page.
    shots.click(thumb);
    QTest::qWait(1500);
    shots.shoot(QStringLiteral("image-viewer"));
    return 0;
}
