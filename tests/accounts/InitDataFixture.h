#pragma once
// A small seed folder InitData in a temporary program folder: common and
// provincial cheque templates, the records and customer-data folders with a
// subfolder each, and two files lying directly in InitData.

#include "TempProgram.h"

inline void WriteInitData(const TempProgram& program)
{
    program.WriteFile("InitData/支票/样张.che", "sample");
    program.WriteFile("InitData/支票/通用.che", "common");
    program.WriteFile("InitData/支票/北京市/京.che", "beijing");
    program.WriteFile("InitData/支票/北京市/转账/京转.che", "beijing transfer");
    program.WriteFile("InitData/支票/上海市/沪.che", "shanghai");
    program.WriteFile("InitData/记录/seed.txt", "records");
    program.WriteFile("InitData/记录/查询/q.txt", "query");
    program.WriteFile("InitData/客户资料/客户.gdl", "customers");
    program.WriteFile("InitData/客户资料/旧/old.gdl", "old customers");
    program.WriteFile("InitData/setting.ini", "[Period]\r\nPeriod1=0\r\n");
    program.WriteFile("InitData/ShortBar.INI", "bar");
}
