#pragma once

#include "print/print_job.h"

namespace ruvize {

class NcProgram;

// The name a listing is spooled under: "RU Vize - " and the program's file name.
std::string listingDocumentName(const NcProgram &program);

// Prints the program as a listing: title, file name, header, the defined tools and every
// G-code line, through a job that has begun. Ends the job and tells how it ended.
PrintOutcome printListing(PrintJob &job, const NcProgram &program);

} // namespace ruvize
