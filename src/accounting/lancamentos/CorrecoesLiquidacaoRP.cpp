#include "accounting/lancamentos/CorrecoesLiquidacaoRP.h"

#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/RegrasEventos.h"
#include "accounting/lancamentos/TabelaElementos.h"
#include "core/Funcoes.h"

#include <QStringList>

namespace tavrin {

namespace {

// The debt elements whose debit becomes the debt's own account.
const QStringList kElementosDivida{QStringLiteral("71"), QStringLiteral("72"), QStringLiteral("73"),
                                   QStringLiteral("74"), QStringLiteral("76"), QStringLiteral("77")};

// `campo` of row `r` read as a whole number (leading zeros allowed).
int numero(const RestoAPagarFonte& r, const char* nome, const QString& campo)
{
    bool ok = false;
    const int n = campo.trimmed().toInt(&ok);
    if (!ok)
        throw FalhaLancamento(QString::fromLatin1(nome) + QStringLiteral(" \"") + campo +
                              QStringLiteral("\" do resto a pagar ") + CompletarZeros(r.NEMP, 7) + u'/' + r.ANO +
                              QStringLiteral(" não é um número"));
    return n;
}

int tipoCredor(const RestoAPagarFonte& r)
{
    return numero(r, "TPCRED", r.TPCRED);
}

// The account of the sub-element in the element table of the year's
// liquidations; a sub-element it does not name keeps the rule's debit.
// A work contracted as a service (36/030, 39/044) is a work in progress.
QString porSubelemento(const QString& elemento, const RestoAPagarFonte& r, const QString& daRegra)
{
    const int sub = numero(r, "SUBELEMENTO", r.SUBELEMENTO);
    if ((elemento == u"36" && sub == 30) || (elemento == u"39" && sub == 44))
        return QStringLiteral("123219999");
    return contaNomeadaDoSubelemento(elemento, sub).value_or(daRegra);
}

} // namespace

ContasLiquidacaoRP corrigirRegraLiquidacaoRP(const RegraEvento& regra, const RestoAPagarFonte& r, int ano,
                                             const FontesLancamentos& f)
{
    ContasLiquidacaoRP c{regra.CONTA_DEB, regra.CONTA_CRED};
    const QString& ref = regra.REFERENCIA;
    const QString modalidade = r.NDESP.mid(2, 2);
    const QString grupo = r.NDESP.left(2);
    const RegistroPatrimonial* divida = f.divida(r.DIVIDACONSOLIDADA.value_or(0));
    auto contaDaDivida = [&] {
        c.debito = divida->CONTABIL_PCASP;
        c.fpDebito = QStringLiteral("2");
        c.dcDebito = QStringLiteral("0");
    };
    auto despesa = [&] { return c.debito.startsWith(u'3'); };

    if (ref == u"13" && modalidade == u"91") {
        c.debito = QStringLiteral("312120100");
        c.credito = QStringLiteral("211420100");
    }
    // Transport and meal allowances: from 2021 as a consolidated debt.
    if (ano > 2020) {
        if ((ref == u"21" || ref == u"22") && divida)
            contaDaDivida();
    } else if (ref == u"22" && despesa() && tipoCredor(r) == 2) {
        c.debito = f.contaDaEdicao(ano, 2019, "342319902", "342319900");
    }
    if (ref == u"30" && despesa())
        c.debito = porSubelemento(ref, r, c.debito);
    if (ref == u"35" && despesa() && tipoCredor(r) == 2)
        c.debito = QStringLiteral("332310100");
    if (ref == u"36" && despesa())
        c.debito = porSubelemento(ref, r, c.debito);
    if (ref == u"39" && despesa())
        c.debito = porSubelemento(ref, r, c.debito);
    if (ref == u"47")
        c.debito = QString::fromLatin1(tipoCredor(r) == 1 ? "372110400" : "372110500");
    if (kElementosDivida.contains(ref) && divida)
        contaDaDivida();
    // Court judgments: the debt's account, or the personnel or other
    // judgments' accounts.
    if (ref == u"91") {
        const bool pessoal = grupo == u"31";
        if (r.DIVIDACONSOLIDADA && divida) {
            contaDaDivida();
            if (pessoal)
                c.credito = QString::fromLatin1(divida->TIPO == 7 || divida->TIPO == 8 ? "211110700" : "211110600");
        } else if (pessoal) {
            c.debito = QStringLiteral("311210300");
            c.credito = QStringLiteral("211110600");
        } else {
            c.debito = f.contaDaEdicao(ano, 2019, "399919900", "399910000");
            c.credito = QStringLiteral("213110900");
        }
    }
    // What the commitment owes (personnel, charges, suppliers) is the one
    // liability of its element, the account its payment settles.
    if (c.credito.startsWith(QStringLiteral("211")) || c.credito.startsWith(QStringLiteral("213")))
        c.credito = contaPassivoPorElemento(r.NDESP, r.SUBELEMENTO_STN, r.DIVIDACONSOLIDADA ? divida : nullptr);
    return c;
}

} // namespace tavrin
