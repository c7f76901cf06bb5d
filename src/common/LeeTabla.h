#pragma once
// A whole table read from its file in runs of records, for a report that needs many of its
// records in an order of its own: one read per run instead of one per record, as a walk in an
// index order over the table would do.

#include <cstdint>
#include <functional>

namespace xbase { class DbfTable; }

// Every record that is not deleted, in record order, as stored (deleted flag first), with its
// number. The buffer is valid during the call only.
void LEETABLA(xbase::DbfTable& tabla, const std::function<void(const char* registro, uint32_t recno)>& visita);
