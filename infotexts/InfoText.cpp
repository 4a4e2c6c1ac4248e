#include "infotexts/InfoText.h"

#include "infotexts/RawResources.h"
#include "infotexts/RichTextDocument.h"
#include "platform/core/RtfReader.h"

#include <QTextEdit>

namespace InfoText {

void load(QTextEdit& view, const QString& resourceName) {
    const RichText text = RtfReader::read(RawResources::find(resourceName));
    RichTextDocument::fill(*view.document(), text);
    view.moveCursor(QTextCursor::Start);
}

} // namespace InfoText
