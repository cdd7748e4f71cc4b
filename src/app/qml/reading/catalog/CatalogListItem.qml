import QtQuick
import Ostrivane
import Ostrivane.Reading

// A thread in list mode: its opening post as a post card inside the catalog's card frame (link,
// hover prefetch, thread menu and highlight ring).
CatalogCardFrame {
    id: item

    required property string boardId
    required property int replies
    required property string conceal
    required property var openingPost

    implicitHeight: card.implicitHeight

    PostCard {
        id: card
        width: parent.width
        view: PostCards.viewOf(item.openingPost, item.boardId)
        isOp: true
        replyCount: item.replies
        hasReplyTree: false
        highlighted: item.highlighted
        blurNsfw: item.conceal === "NSFW"
    }
}
