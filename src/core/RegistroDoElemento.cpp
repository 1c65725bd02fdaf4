#include "core/RegistroDoElemento.h"

#include <QStringList>

namespace tavrin {

bool amortizacaoSemConta(const QString& ndesp)
{
    const QString el = ndesp.mid(4, 2);
    return ndesp.mid(1, 1) == u"6" && ndesp.mid(2, 2) != u"71" && el != u"91" && el != u"92" && el != u"93";
}

RegistroElemento registroDoElemento(const QString& ndesp, const QString& subelemento, const QString& subelementoStn)
{
    const QString el = ndesp.mid(4, 2);
    // Judgments of these STN sub-elements are paid as they fall due, with no debt registered.
    static const QStringList stnSemDivida{QStringLiteral("05"), QStringLiteral("26"), QStringLiteral("27"),
                                          QStringLiteral("28"), QStringLiteral("29"), QStringLiteral("30"),
                                          QStringLiteral("31")};
    static const QStringList divida{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("71"),
                                    QStringLiteral("72"), QStringLiteral("73"), QStringLiteral("74"),
                                    QStringLiteral("75"), QStringLiteral("76"), QStringLiteral("77")};
    if (ndesp.mid(2, 2) == u"71")
        return RegistroElemento::Nenhum;
    if (el == u"51" || (el == u"36" && subelemento == u"030") || (el == u"39" && subelemento == u"044"))
        return RegistroElemento::Obra;
    if (el == u"52" || el == u"61")
        return RegistroElemento::Bem;
    if (divida.contains(el) || (el == u"91" && !stnSemDivida.contains(subelementoStn)) || amortizacaoSemConta(ndesp))
        return RegistroElemento::Divida;
    return RegistroElemento::Nenhum;
}

} // namespace tavrin
