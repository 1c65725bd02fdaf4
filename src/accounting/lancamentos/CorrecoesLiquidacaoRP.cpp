#include "accounting/lancamentos/CorrecoesLiquidacaoRP.h"

#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/RegrasEventos.h"
#include "accounting/lancamentos/TabelaElementos.h"
#include "core/Funcoes.h"

#include <QStringList>
#include <map>

namespace tavrin {

namespace {

// Element 30 (consumables) by sub-element: the stock's VPD account.
const std::map<int, const char*> kElemento30{
    {1, "331110100"},  {2, "331110600"},  {3, "331110800"},  {4, "331110900"},  {5, "331111400"},  {6, "331111500"},
    {7, "331111600"},  {8, "331111700"},  {9, "331112300"},  {10, "331112400"}, {11, "331112500"}, {12, "331113600"},
    {13, "331113900"}, {14, "331114300"}, {15, "331114600"}, {16, "331117000"}};
// Element 36 (services of natural persons); 30 is works in progress.
const std::map<int, const char*> kElemento36{
    {20, "332211500"}, {90, "332211500"}, {21, "332211600"}, {24, "332211900"}, {25, "332212100"}, {26, "332212100"},
    {27, "332211100"}, {28, "332211100"}, {29, "332211100"}, {30, "123219999"}, {31, "332212200"}, {32, "332210800"},
    {33, "332210700"}, {34, "332210500"}, {35, "332212600"}, {36, "332213400"}};
// Element 39 (services of legal persons); 44 is works in progress.
const std::map<int, const char*> kElemento39{
    {40, "332311100"}, {91, "332311100"}, {41, "332311000"}, {42, "332311000"}, {43, "332311000"}, {95, "332311000"},
    {44, "123219999"}, {45, "332310600"}, {46, "332310600"}, {47, "332310600"}, {56, "332310600"}, {49, "332310800"},
    {50, "332310800"}, {51, "332313100"}, {52, "332313500"}, {53, "332313600"}, {54, "332313400"}, {57, "332313200"},
    {58, "332310500"}, {86, "332312900"}, {87, "332315200"}, {88, "332315200"}, {89, "332315200"}, {92, "332319900"}};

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

QString porSubelemento(const std::map<int, const char*>& tabela, const RestoAPagarFonte& r, const QString& outra)
{
    const auto it = tabela.find(numero(r, "SUBELEMENTO", r.SUBELEMENTO));
    return it == tabela.end() ? outra : QString::fromLatin1(it->second);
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
        c.debito = porSubelemento(kElemento30, r, c.debito);
    if (ref == u"35" && despesa() && tipoCredor(r) == 2)
        c.debito = QStringLiteral("332310100");
    if (ref == u"36" && despesa())
        c.debito = porSubelemento(kElemento36, r, c.debito);
    if (ref == u"39" && despesa())
        c.debito = porSubelemento(kElemento39, r, c.debito);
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
