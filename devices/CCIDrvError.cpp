/*
 * Translates the driver's answer codes into texts for the user. SetCode looks a code up and stores
 * its message and advice in two process-wide strings, which Message and Advice return until the
 * next SetCode replaces them. MessageFor does the same lookup without touching those strings, so
 * tracing an outcome does not disturb the stored error.
 */
#include "devices/CCIDrvError.h"

namespace {

// The texts are UTF-8 bytes, decoded with fromUtf8 on use. A code without advice has an empty
// string here, not a null pointer.
struct CodeRow {
    int code;
    const char* message;
    const char* advice;
};

// Searched in this order; the first row with the code wins.
const CodeRow kCodes[] = {
    {0x1, "芯片校验错误(001)", "芯片检验错误：请关闭密码器稍后打开"},
    {0x2, "芯片请求类型错误(002)", ""},
    {0x3, "芯片请求数据错误(003)", ""},
    {0x4, "芯片银行主密钥错误(004)", ""},
    {0x5, "芯片增发签名错误(005)", ""},
    {0x6, "芯片其他错误(006)", "芯片其他错误：该密码器芯片可能已经损坏,请和厂家联系!"},
    {0x10, "数据包接收不完整(010)", ""},
    {0x11, "数据包校验和错误(011)", ""},
    {0x12, "支付密码器内存读错误(012)", ""},
    {0x13, "支付密码器内存写错误(013)", ""},
    {0x14, "支付密码器内存擦写错误(014)", ""},
    {0x20, "读支付密码器序列号错(020)", ""},
    {0x22, "支付密码器账号已满(022)", ""},
    {0x23, "支付密码器账号已存在(023)", ""},
    {0x24, "支付密码器未生成密钥对(024)",
     "可能发生的交易：发行密码器；更改账号密钥；同帐号增发密码器；\n原因：没有生成密钥对就下载AK支\n建议：先生成密钥对，然后下载AK支\n"},
    {0x25, "账号不一致(025)", ""},
    {0x26, "账号不存在(026)",
     "可能一：删除账号时，所需要删除的账号在密码器中不存在\n可能二：增发密码器的时候，签名密码器中不包括该账号.\n建议：检查该账号是否正确"},
    {0x27, "解锁密码不匹配(027)", ""},
    {0x21, "通讯错误", ""},
    {0x52, "签发口令错误", ""},
    {0x53, "签发口令被锁", ""},
    {0x54, "签发员无此权限", ""},
    {0x55, "无该签发员", ""},
    {0x56, "审核口令错误", ""},
    {0x57, "审核口令被锁", ""},
    {0x58, "审核员无此权限", ""},
    {0x59, "无该审核员", ""},
    {0x5A, "授权口令错误", ""},
    {0x5B, "授权口令被锁", ""},
    {0x5C, "授权员无此权限", ""},
    {0x5D, "无该授权员", ""},
    {0x5E, "授权员授权金额权限不够", ""},
    {0x60, "无该授权员", ""},
    {0x61, "授权员授权金额权限不够", ""},
    {0x62, "其它错误", ""},
    {0x63, "机具未发行", ""},
    {0x70, "该授权人未设置授权卡", ""},
    {0x700, "授权信息或者联机参数错误!", ""},
    {0x701, "读取密码器编号失败,请检查密码器是否联接正确,并处于通讯状态?", ""},
    {0x702, "联机密码器不是兆日变码王CI-910,请使用兆日公司该款密码器进行联机计算支付密码!", ""},
    {0x800, "串口参数错误(800)",
     "可能一：程序中发往串口的参数不正确；\n可能二：检查串口是否可用；\n建议：请关闭密码器电源再试或者请换个串口再试或者和厂家联系!"},
    {0x801, "打开串口失败(801)!",
     "建议：如果有两个串口,请换到另外一个串口试试;\n请检查配置文件中串口的配置是否正确;\n配置文件中的串口号请换成另外一个试试!"},
    {0x810, "发送数据到串口超时(810)",
     "可能一：密码器的串口线和串口连接不好；\n可能二：串口已损坏；\n建议：检查串口线是否连接好或者重新操作一次或者和厂家联系!"},
    {0x811, "串口通讯超时(811)", "串口通讯超时:首先，请检查密码器是否在合适的状态;\n其次，请检查串口线是否接触良好."},
    {0x812, "密码器返回错误(812)", ""},
    {0x813, "密码器返回错误(813)", ""},
    {0x814, "密码器返回错误(814)", ""},
    {0x815, "密码器返回错误(815)", ""},
    {0x816, "密码器返回错误(816)", ""},
    {0x817, "该CIDRV不提供此功能(817)", "可能：该CIDRV没有你所需要的这种功能；\n建议：联系厂家!"},
    {0x888, "密码器未准备好(888)", "可能：密码器正处于初始状态；\n建议：请稍后再做该操作或者关闭密码器稍后再试!"},
    {0x999, "未知错误(999)", "未知错误："},
};

// A static inside the function is built on first use, so the string exists even if it is needed
// while other static objects are still being initialized.
QString& TheMessage()
{
    static QString message;
    return message;
}

QString& TheAdvice()
{
    static QString advice;
    return advice;
}

// The leading hexadecimal digits of the first three characters, as scanf's
// "%x" reads them.
int CodeOf(const QByteArray& output)
{
    // Empty output, or output that starts with no hexadecimal digit, leaves 0, which has no row in
    // the table.
    int code = 0;
    for (const char c : output.left(3)) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Each digit shifts the earlier ones up one hexadecimal place: "052" goes 0, 5, 82, which
        // is 0x52 and finds "签发口令错误". Reading stops at the first other character, so "5 2" gives
        // 5.
        code = code * 16 + digit;
    }
    return code;
}

} // namespace

void CCIDrvError::SetCode(const QByteArray& output)
{
    const int code = CodeOf(output);
    for (const CodeRow& row : kCodes) {
        if (row.code == code) {
            // Message and advice are replaced together, so the two strings belong to the same
            // code.
            TheMessage() = QString::fromUtf8(row.message);
            TheAdvice() = QString::fromUtf8(row.advice);
            return;
        }
    }
    // Base 16 without padding: "0AB" is read as 171 and shown as "未知错误(ab)".
    TheMessage() = QStringLiteral("未知错误(%1)").arg(code, 0, 16);
    // Without this, the advice of an earlier code would appear beside the new message.
    TheAdvice().clear();
}

// Must search the table the way SetCode does, so that the trace and the user see the same message
// for one code.
QString CCIDrvError::MessageFor(const QByteArray& output)
{
    const int code = CodeOf(output);
    for (const CodeRow& row : kCodes)
        if (row.code == code)
            return QString::fromUtf8(row.message);
    return QStringLiteral("未知错误(%1)").arg(code, 0, 16);
}

// Empty until SetCode has run for the first time.
QString CCIDrvError::Message()
{
    return TheMessage();
}

QString CCIDrvError::Advice()
{
    return TheAdvice();
}
