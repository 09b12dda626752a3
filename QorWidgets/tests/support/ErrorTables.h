/*
 * Holds four small XML tables as text and writes them to disk as an error database. The tables
 * refer to each other by number: a message record names its severity and facility, and the texts
 * are found by message id. SYM, for example, has id 7, severity 2 (Warning) and facility 3
 * (Scanner), and id 7 leads to the cause "Mirror hot".
 */
#pragma once

#include "TestSupport/TemporaryFolder.h"

#include <QDir>

#include <string>

// Small error-database tables: SYM (Warning, Scanner, "Mirror hot", "%A and %B"),
// SUB and DUP (Error, Scanner, "c2", "second"; the repeated keys take the last record).
namespace ErrorTables {

// DUP stands here first with id 7 and severity 2, then with id 8 and severity 1. Taking the last
// record makes it an Error with the texts of id 8, just like SUB. The schema element and the
// Remark field are extra content for a reader to pass over.
inline const char* const g_Messages = R"(<?xml version="1.0" encoding="UTF-8"?>
<dataroot>
  <xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema">
    <xsd:element name="tblMessages"><xsd:complexType/></xsd:element>
  </xsd:schema>
  <tblMessages><SymbolicName>SYM</SymbolicName><MessageId>7</MessageId><SeverityId>2</SeverityId><FacilityId>3</FacilityId></tblMessages>
  <tblMessages><SymbolicName>SUB</SymbolicName><MessageId>8</MessageId><SeverityId>1</SeverityId><FacilityId>3</FacilityId></tblMessages>
  <tblMessages><SymbolicName>DUP</SymbolicName><MessageId>7</MessageId><SeverityId>2</SeverityId><FacilityId>3</FacilityId></tblMessages>
  <tblMessages><Remark>unknown</Remark><SymbolicName>DUP</SymbolicName><MessageId>8</MessageId><SeverityId>1</SeverityId><FacilityId>3</FacilityId></tblMessages>
</dataroot>
)";
// The id is only the key used by the messages and differs from the value: id 1 has the value 3.
inline const char* const g_Severities = R"(<?xml version="1.0" encoding="UTF-8"?>
<dataroot>
  <tblSeverityNames><SeverityId>1</SeverityId><Severity>Error</Severity><SeverityValue>3</SeverityValue></tblSeverityNames>
  <tblSeverityNames><SeverityId>2</SeverityId><Severity>Warning</Severity><SeverityValue>2</SeverityValue></tblSeverityNames>
</dataroot>
)";
inline const char* const g_Facilities = R"(<?xml version="1.0" encoding="UTF-8"?>
<dataroot>
  <tblFacilityNames><FacilityId>3</FacilityId><Facility>Scanner</Facility><FacilityValue>30</FacilityValue></tblFacilityNames>
</dataroot>
)";
// Message 8 has two records that differ in language; by message id alone the later one, "c2" and
// "second", replaces the first.
inline const char* const g_Texts = R"(<?xml version="1.0" encoding="UTF-8"?>
<dataroot>
  <tblMessageLanguage><MessageId>7</MessageId><LanguageId>1</LanguageId><Cause>Mirror hot</Cause><Text>%A and %B</Text></tblMessageLanguage>
  <tblMessageLanguage><MessageId>8</MessageId><LanguageId>1</LanguageId><Cause>c1</Cause><Text>first</Text></tblMessageLanguage>
  <tblMessageLanguage><MessageId>8</MessageId><LanguageId>2</LanguageId><Cause>c2</Cause><Text>second</Text></tblMessageLanguage>
</dataroot>
)";

// Writes the four tables into <designerFolder>/ErrorDB_XML.
inline bool write(const std::string& designerFolder)
{
    const std::string folder = designerFolder + "/ErrorDB_XML/";
    // An existing folder is no failure for mkpath. The chain stops at the first file that fails,
    // so false can leave some of the tables written.
    return QDir().mkpath(QString::fromStdString(folder)) && TestSupport::writeFile(folder + "tblMessages.xml", g_Messages)
           && TestSupport::writeFile(folder + "tblSeverityNames.xml", g_Severities)
           && TestSupport::writeFile(folder + "tblFacilityNames.xml", g_Facilities)
           && TestSupport::writeFile(folder + "tblMessageLanguage.xml", g_Texts);
}

} // namespace ErrorTables
