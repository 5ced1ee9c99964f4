/*
 * Puts an action on several items up for confirmation and runs one on a single item directly.
 */
#include "KestrinUI/DoingPieces/CountedConfirm.h"

#include "KestrinUI/DoingPieces/PendingConfirm.h"
#include "Platform/Text/Uuid.h"

namespace kestrin::ui {

CountedConfirm::CountedConfirm(qint64 count, QString title, QString line, QString button, bool returnConfirms,
                               std::function<void()> run)
    : id(QString::fromStdString(platform::uuidString())),
      count(count),
      title(std::move(title)),
      line(std::move(line)),
      button(std::move(button)),
      returnConfirms(returnConfirms),
      run(std::move(run)) {}

void CountedConfirm::ask(PendingConfirm& pending) const {
    // A count of 0 or below goes the same way as 1, and an empty function is passed over there.
    if (count > 1) {
        pending.set(*this);
    } else if (run) {
        run();
    }
}

}  // namespace kestrin::ui
