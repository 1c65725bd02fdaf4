// The save rules of the chart of accounts (tbPContas), of a bank account's
// fontes (tbTPPago) and of the revenues it collects (tbReceitaConta), in the
// order the chart window lists its failures.
#include "registries/LigacoesConta.h"
#include "registries/PlanoContas.h"
#include "registries/RegrasCadastros.h"
#include "registries/RegrasCadastrosInterno.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavrin::regras::cadastros {

namespace {

// The rules are filed under this name and the rows a set brings are looked up by it, so both uses
// must keep the same table name.
const QString kContas = u"TBPCONTAS"_s;

// The condition shared by the rules that apply to bank accounts alone: the repeated account, the
// bank codes and those wrapped by seBancaria.
bool bancaria(const LinhaRegra& l)
{
    return l.texto(u"TIPOCONTA") == u"1";
}

// Two work groups that share a managing unit (an organ of each with the
// same UND_GESTORA): their bank accounts answer to the same unit.
const QString kSqlGruposDaMesmaUnidade = uR"(
select first 1 1 from TBORGAO o1 join TBORGAO o2 on o2.UND_GESTORA = o1.UND_GESTORA
 where o1.GRUPO_CONT = :g1 and o2.GRUPO_CONT = :g2)"_s;
// Another stored account with the same bank, agency, number and kind, of a
// work group of the same managing unit.
const QString kSqlMesmaContaBancaria = uR"(
select first 1 p.CODIGO from TBPCONTAS p
 where p.BANCO = :banco and p.AGENCIA = :agencia and p.CONTA = :conta and p.TIPO_CC = :tipo and p.CODIGO <> :codigo
   and exists (select 1 from TBORGAO o1 join TBORGAO o2 on o2.UND_GESTORA = o1.UND_GESTORA
                where o1.GRUPO_CONT = p.GRUPO_CONTA and o2.GRUPO_CONT = :grupo)
 order by p.CODIGO)"_s;

// The bank account a bank account repeats: the set's first account of the
// same bank data, else a stored one. Zero when none.
qint64 contaBancariaRepetida(const ContextoRegra& c, const LinhaRegra& l)
{
    // Zero stands for an account without a code yet. It also serves as :codigo in the stored
    // search, where the row's own code has to be left out.
    const qint64 codigo = l.tem(u"CODIGO") ? l.campo(u"CODIGO")->asInteger() : 0;
    // Both fields are dereferenced unchecked: contaRepetida has already returned if the row lacks
    // either column, and another caller must make the same test first.
    const db::Value tipo = *l.campo(u"TIPO_CC"), grupo = *l.campo(u"GRUPO_CONTA");
    // A null equals nothing in SQL, so there would be no match to find. For a bank account the
    // missing kind or group is refused by its own rule in regrasPlanoContas.
    if (tipo.isNull() || grupo.isNull())
        return 0;
    const db::Params dados{{u"BANCO"_s, l.texto(u"BANCO")},
                           {u"AGENCIA"_s, l.texto(u"AGENCIA")},
                           {u"CONTA"_s, l.texto(u"CONTA")},
                           {u"TIPO_CC"_s, tipo}};
    // The set is searched before the database, because an account saved along with this one may
    // not be stored yet.
    if (c.trazido)
        if (const db::Params* outra = c.trazido(kContas, dados)) {
            const LinhaRegra o(*outra);
            const qint64 outroCodigo = o.tem(u"CODIGO") ? o.campo(u"CODIGO")->asInteger() : 0;
            // The account found may be this very row, hence the test on the codes. Equal bank data
            // is also not enough: the groups of both accounts must share a managing unit,
            // otherwise the search goes on among the stored accounts.
            if (outroCodigo != codigo && o.tem(u"GRUPO_CONTA") &&
                primeiraLinha(c, kSqlGruposDaMesmaUnidade, {{u"g1"_s, *o.campo(u"GRUPO_CONTA")}, {u"g2"_s, grupo}}))
                return outroCodigo;
        }
    const auto guardada = primeiraLinha(c, kSqlMesmaContaBancaria,
                                        {{u"banco"_s, l.texto(u"BANCO")},
                                         {u"agencia"_s, l.texto(u"AGENCIA")},
                                         {u"conta"_s, l.texto(u"CONTA")},
                                         {u"tipo"_s, tipo},
                                         {u"codigo"_s, codigo},
                                         {u"grupo"_s, grupo}});
    // The query orders by code, so with several repeated accounts the lowest code is returned.
    return guardada ? guardada->front().asInteger() : 0;
}

// Refuses a bank account that repeats another one. contaBancariaRepetida does the search, and only
// whether its result is zero matters here.
std::optional<FalhaRegra> contaRepetida(const ContextoRegra& c, const LinhaRegra& l)
{
    // A row that doesn't carry all five columns can't be compared and passes. This also guarantees
    // the fields that contaBancariaRepetida dereferences.
    for (const char16_t* coluna : {u"BANCO", u"AGENCIA", u"CONTA", u"TIPO_CC", u"GRUPO_CONTA"})
        if (!l.campo(coluna))
            return std::nullopt;
    // The tests on the row come first, so the queries run only for a bank account with a number
    // filled in.
    if (!bancaria(l) || l.texto(u"CONTA").isEmpty() || contaBancariaRepetida(c, l) == 0)
        return std::nullopt;
    // A new account has no code yet; a stored one (or one a set brings) has.
    const bool nova = !l.tem(u"CODIGO") || l.campo(u"CODIGO")->asInteger() == 0;
    return falhaColuna(l, u"CONTA"_s, nova ? kMsgContaBancariaRepetidaInclusao : kMsgContaBancariaRepetidaAlteracao);
}

// Accepts a row without a type, or a single character from "1" to "7". The length test is needed
// because the comparison is textual: "12" sorts between "1" and "7" and would pass without it.
std::optional<FalhaRegra> tipoConta(const ContextoRegra&, const LinhaRegra& l)
{
    const QString tipo = l.texto(u"TIPOCONTA");
    if (!l.tem(u"TIPOCONTA") || (tipo.size() == 1 && tipo >= u"1" && tipo <= u"7"))
        return std::nullopt;
    return FalhaRegra{QString(), u"TIPOCONTA"_s, tipo, msgTipoContaInvalido(tipo)};
}

// Bank, agency and number of a bank account: exactly 3, 6 and 12 digits or
// capital letters, zeros at the left (an agency's or account's check digit
// may be an "X").
std::optional<FalhaRegra> codigosBancarios(const ContextoRegra&, const LinhaRegra& l)
{
    if (!bancaria(l))
        return std::nullopt;
    // The label is kept apart from the column name because the message shows an accent that the
    // column lacks.
    const struct {
        const char16_t* coluna;
        int tamanho;
        const char16_t* rotulo;
    } campos[] = {{u"BANCO", 3, u"BANCO"}, {u"AGENCIA", 6, u"AGÊNCIA"}, {u"CONTA", 12, u"CONTA"}};
    for (const auto& c : campos) {
        // A column the row doesn't carry is skipped, while one carried but empty has length 0 and
        // is refused below.
        if (!l.campo(c.coluna))
            continue;
        const QString texto = l.texto(c.coluna);
        const QString coluna = QString::fromUtf16(c.coluna);
        // Length is tested before characters, so agency "123" gets the message about zeros at the
        // left and "00012x" the one about characters. The first column that fails ends the check.
        if (texto.size() != c.tamanho)
            return FalhaRegra{QString(), coluna, texto, kMsgZerosAEsquerda};
        // The ranges are spelled out so that lower-case and accented letters, which Qt also counts
        // as letters, are refused.
        const bool digitosELetras = std::all_of(texto.begin(), texto.end(), [](QChar ch) {
            return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z');
        });
        if (!digitosELetras)
            return FalhaRegra{QString(), coluna, texto,
                              msgCodigoBancarioCaracteres(QString::fromUtf16(c.rotulo), texto)};
    }
    return std::nullopt;
}

// The audit court's two extra-budget codes of an extra-budget account.
std::optional<FalhaRegra> codigosExtra(const ContextoRegra&, const LinhaRegra& l)
{
    // All three columns must be present for the rule to judge. Otherwise a row that simply omits a
    // code would be refused as if the code were blank.
    if (!l.campo(u"EXTRAORC") || !l.campo(u"SAGRESREC") || !l.campo(u"SAGRESDESP"))
        return std::nullopt;
    if (!l.tem(u"EXTRAORC") || l.campo(u"EXTRAORC")->asInteger() == 0)
        return std::nullopt;
    // An empty code has length 0 and fails like a short one. Just the length is tested, and the
    // first failing column is the one reported.
    for (const char16_t* coluna : {u"SAGRESREC", u"SAGRESDESP"})
        if (l.texto(coluna).size() != 8)
            return falhaColuna(l, QString::fromUtf16(coluna), kMsgInformeCodigosExtra);
    return std::nullopt;
}

// A missing value reads as 0, which codigosExtra also treats as not extra-budget.
int extraorc(const LinhaRegra& l)
{
    return l.tem(u"EXTRAORC") ? int(l.campo(u"EXTRAORC")->asInteger()) : 0;
}

} // namespace

// The order of this list is the order of the failures, so a new rule belongs where its message
// should appear. contaRepetida is the one rule here that queries the database; the others judge
// the row alone.
std::vector<RegraGravacao> regrasPlanoContas()
{
    // Limits a test to bank accounts. The test is captured by value because the returned function
    // outlives this call, being kept inside the rule.
    const auto seBancaria = [](std::function<bool(const LinhaRegra&)> recusa) {
        return [recusa](const LinhaRegra& l) { return bancaria(l) && recusa(l); };
    };
    return {
        {kContas, u"conta.conta-bancaria-repetida"_s, contaRepetida},
        regraColuna(kContas, u"conta.tipo-conta-bancaria"_s, u"TIPO_CC"_s, seBancaria(vazia(u"TIPO_CC"_s)),
                    kMsgInformeTipoContaBancaria),
        regraColuna(kContas, u"conta.grupo-conta"_s, u"GRUPO_CONTA"_s, seBancaria(vazia(u"GRUPO_CONTA"_s)),
                    kMsgInformeGrupoConta),
        regraColuna(kContas, u"conta.descricao"_s, u"DESCRICAO"_s, ateCaracteres(u"DESCRICAO"_s, 2),
                    kMsgInformeDescricao),
        regraColuna(kContas, u"conta.contabil-pcasp"_s, u"CONTABIL_PCASP"_s, vazia(u"CONTABIL_PCASP"_s),
                    kMsgSelecioneContaPcasp),
        regraColuna(kContas, u"conta.grupo-pcasp"_s, u"GRUPOPCASP"_s, vazia(u"GRUPOPCASP"_s), kMsgSelecioneGrupoPcasp),
        {kContas, u"conta.tipo"_s, tipoConta},
        {kContas, u"conta.banco-agencia-conta"_s, codigosBancarios},
        regraColuna(kContas, u"conta.tipo-conta-corrente"_s, u"TIPO_CC"_s, seBancaria(vazia(u"TIPO_CC"_s)),
                    kMsgInformeTipoContaCorrente),
        regraColuna(
            kContas, u"conta.codigo-receita"_s, u"NREC"_s,
            [](const LinhaRegra& l) {
                // Only types "2" and "4" are asked for a revenue code; for the others NREC is not
                // looked at.
                const QString tipo = l.texto(u"TIPOCONTA");
                return (tipo == u"2" || tipo == u"4") && naoDigitos(u"NREC"_s, 10)(l);
            },
            kMsgInformeCodigoReceita),
        {kContas, u"conta.codigos-extra"_s, codigosExtra},
        regraColuna(
            kContas, u"conta.ano-rp"_s, u"ANO_RP"_s,
            [](const LinhaRegra& l) {
                // Values 4 and 5 require a year of four characters, so "2023" passes while "23" or
                // an empty year is refused. With any other value the year is free.
                const int e = extraorc(l);
                return (e == 4 || e == 5) && l.texto(u"ANO_RP").size() != 4;
            },
            kMsgInformeAnoRP),
        regraColuna(
            kContas, u"conta.empenhos-a-pagar"_s, u"RPEXERCICIO"_s,
            [](const ContextoRegra&, const LinhaRegra& l) {
                // The field is required: an empty value is neither "S" nor "N" and is refused too.
                const QString v = l.texto(u"RPEXERCICIO");
                return v != u"S" && v != u"N";
            },
            [](const ContextoRegra&, const LinhaRegra& l) {
                return msgContaEmpenhosAPagar(l.exibido(u"RPEXERCICIO"));
            }),
        regraColuna(
            u"TBTPPAGO"_s, u"fonte-conta.ativa"_s, u"ATIVA"_s,
            [](const ContextoRegra&, const LinhaRegra& l) {
                const QString v = l.texto(u"ATIVA");
                return v != u"S" && v != u"N";
            },
            [](const ContextoRegra&, const LinhaRegra& l) {
                // The message names the fonte and the account besides the value, since an account
                // may have several of these rows.
                return msgFonteContaAtiva(l.exibido(u"ATIVA"), l.texto(u"TPPAGO"), l.texto(u"PCONTAS"));
            }),
        regraColuna(u"TBRECEITACONTA"_s, u"receita-conta.receita"_s, u"RECEITA"_s, vazia(u"RECEITA"_s),
                    kMsgInformeReceitaRelacionamento),
    };
}

} // namespace tavrin::regras::cadastros
