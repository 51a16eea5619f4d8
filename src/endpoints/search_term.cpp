#include "endpoints/search_term.h"

namespace SearchTerm {

QString capped(const QString &term)
{
    if (term.size() <= MaxChars)
        return term;
    qsizetype end = MaxChars;
    if (term.at(end - 1).isHighSurrogate())
        --end;
    return term.left(end);
}

} // namespace SearchTerm
