#pragma once
// The re-keying of one animal's records in a table: every record under the old code in a tag
// gets the new code in its field. Each record rewritten leaves the tag's range of the old code,
// so the walk seeks the old code again after every write; the records it steps over (dated at
// or after a limit) stay where they are and are passed by. Used by the code change and by the
// reversal of the codes of animals moved to another flock.

#include "xbase/date.h"

#include <functional>
#include <string>
#include <string_view>

namespace xbase {
class WorkArea;
}

namespace checks {

struct TRecodificacion {
    int nCambios = 0;          // records rewritten
    bool lCancelado = false;   // the user cancelled: the records left keep the old code
    bool lDetenido = false;    // a record could not be locked, or a write left it under the old
                               // code (its field is not the tag's key): the walk stopped there
};

// The area's controlling order becomes `tag`. From the first record whose key begins with
// `viejo` (as stored, padded to the field's width), every record whose `campo` still holds
// `viejo` gets `nuevo`, until none is left. With a date field and a limit, the records dated
// on or after the limit are stepped over (an empty date counts as before it). `cancelado` is
// asked before each record. In shared use each record is locked for its write (a table
// locked whole needs nothing more).
TRecodificacion RECODIFICA(xbase::WorkArea& area, std::string_view tag, std::string_view campo, const std::string& viejo,
                           const std::string& nuevo, const std::function<bool()>& cancelado,
                           std::string_view campoFecha = {}, xbase::Date limite = {});

// The records of the tag whose `campo` holds `codigo` (as stored): what RECODIFICA would
// rewrite, counted before the user is asked. The area's controlling order becomes `tag`.
int CUENTACODIGO(xbase::WorkArea& area, std::string_view tag, std::string_view campo, const std::string& codigo);

// The text padded with blanks (or cut) to the field's width, as the field stores it.
std::string ANCHOCAMPO(xbase::WorkArea& area, std::string_view campo, const std::string& texto);

} // namespace checks
