import QtQuick
import Ovik

// The question list of the quiz-set page. It holds the page's state, which its cards and its
// footer read through the view: Qt 6.4 can make neither a bound footer nor a cast to a
// component declared inside the page.
ListView {
    required property QuizSetDetailPageState decider
}
