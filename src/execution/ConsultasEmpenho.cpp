/*
 * Fills the commitment and creditor lists of the commitment form and formats a creditor's document
 * number. Each search closes the dataset, sets a query built from the constants below, binds the
 * typed text and the context's values, opens it, and then labels the columns. Both ways of filling
 * the commitment list select the same columns and share one labelling function, so the grid looks
 * the same after either. Locating a number works on the list already open and runs no query.
 */
#include "execution/ConsultasEmpenho.h"

#include "core/Interaction.h"

#include "db/Database.h"
#include "db/Dataset.h"

namespace tavrin {

namespace {

// %1 takes one of the two filters below. The number block applies to both, so a run's commitments
// also show only inside the work group's block.
const QString kSqlLista = QStringLiteral(R"(
select e.NEMP, e.DATA, f.NOME, e.VALOR, o.DESCR, e.ACAO, e.NDESP, e.FONTE, e.NUMEROLICI, e.TPLICI, e.HISTORICO,
       e.COMP_HISTORICO, e.LOTE_MULTIPLO
  from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR join TBORGAO o on o.CODIGO = e.ORGAO
 where %1 and e.NEMP > :base and e.NEMP < :teto
 order by e.DATA, e.NEMP)");
const QString kFiltroCompetencia = QStringLiteral("e.MMAA = :mmaa");
// The run's first commitment is its marker's own number: it is found even
// when the run stopped before marking it.
const QString kFiltroLote = QStringLiteral("(e.LOTE_MULTIPLO = :lote or e.NEMP = :lote)");

// Creditors registered up to the competência (MMAA read as AAAAMM).
const QString kSqlFornecedores = QStringLiteral(R"(
select %1 CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from TBFORNEC
 where NOME starting with :nome
   and (substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2)) <= :aaaamm
 order by NOME)");

// %1 takes an optional extra condition, starting with "and", and %2 the order. The competência
// condition stays in every case.
const QString kSqlConsultaEmpenhos = QStringLiteral(R"(
select e.NEMP, e.DATA, f.NOME, e.VALOR, o.DESCR, e.ACAO, e.NDESP, e.FONTE, e.NUMEROLICI, e.TPLICI, e.HISTORICO,
       e.COMP_HISTORICO, e.LOTE_MULTIPLO
  from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR join TBORGAO o on o.CODIGO = e.ORGAO
 where e.MMAA = :mmaa %1
 order by %2)");
const QString kFiltroFaixa = QStringLiteral("and e.NEMP > :base and e.NEMP < :teto");

// MMAA holds month then year, so it is turned round before comparing: "032024" becomes "202403",
// which makes text order the same as date order.
const QString kSqlFornecedoresDocumento = QStringLiteral(R"(
select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from TBFORNEC
 where CPFCNPJ starting with :doc
   and (substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2)) <= :aaaamm
 order by NOME)");

// A null formato leaves the field's format as it is. The label is read as UTF-8 because it holds
// accents.
struct Coluna {
    const char* campo;
    const char* rotulo;
    const char* formato;
};

// Columns the query did not return are skipped, so one table of labels can serve queries with
// different columns.
void rotular(db::Dataset& ds, std::initializer_list<Coluna> colunas, const QStringList& ocultas = {})
{
    for (const Coluna& c : colunas) {
        if (ds.fieldIndex(QString::fromLatin1(c.campo)) < 0)
            continue;
        db::Field& f = ds.field(QString::fromLatin1(c.campo));
        f.setLabel(QString::fromUtf8(c.rotulo));
        if (c.formato)
            f.setFormat(QString::fromLatin1(c.formato));
    }
    for (const QString& o : ocultas)
        if (ds.fieldIndex(o) >= 0)
            ds.field(o).setVisible(false);
}

// The commitment list's columns, whichever way it was filled.
void rotularListaEmpenhos(db::Dataset& lista)
{
    rotular(lista,
            {{"NEMP", "Número", "0000000"},
             {"DATA", "Data", nullptr},
             {"NOME", "Nome", nullptr},
             {"VALOR", "Valor do Empenho R$", "#,##0.00"},
             {"DESCR", "Órgão", nullptr},
             {"ACAO", "Ação", nullptr},
             {"NDESP", "Natureza da Despesa", nullptr},
             {"FONTE", "Fonte", nullptr},
             {"NUMEROLICI", "Licitação", nullptr},
             {"TPLICI", "Modalidade", nullptr},
             {"HISTORICO", "Histórico", nullptr}},
            {QStringLiteral("COMP_HISTORICO"), QStringLiteral("LOTE_MULTIPLO")});
}

} // namespace

void abrirListaEmpenhos(db::Dataset& lista, const ContextoEmpenho& ctx, std::optional<int> loteMultiplo)
{
    const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(ctx.grupo);
    lista.close();
    lista.clearParams();
    lista.setCommandText(kSqlLista.arg(loteMultiplo ? kFiltroLote : kFiltroCompetencia));
    if (loteMultiplo)
        lista.setParam(QStringLiteral("lote"), *loteMultiplo);
    else
        lista.setParam(QStringLiteral("mmaa"), ctx.competencia);
    // The query compares with > and <, so the bounds are widened by one to keep the block's first
    // and last numbers in.
    lista.setParam(QStringLiteral("base"), faixa.primeiro - 1);
    lista.setParam(QStringLiteral("teto"), faixa.ultimo + 1);
    lista.open();
    rotularListaEmpenhos(lista);
}

void consultarEmpenhos(db::Dataset& lista, const ContextoEmpenho& ctx, const ConsultaEmpenhos& c)
{
    using T = ConsultaEmpenhos::Tipo;
    QString filtro, ordem = QStringLiteral("e.DATA, e.NEMP");
    switch (c.tipo) {
    case T::Nome:
        filtro = kFiltroFaixa + QStringLiteral(" and f.NOME starting with :texto");
        ordem = QStringLiteral("f.NOME, e.NEMP");
        break;
    case T::Documento:
        filtro = QStringLiteral("and e.FORNECEDOR starting with :texto");
        ordem = QStringLiteral("e.FORNECEDOR, e.NEMP");
        break;
    case T::Todos:
        break;
    case T::PorNumero:
        filtro = kFiltroFaixa;
        ordem = QStringLiteral("e.NEMP");
        break;
    }
    lista.close();
    lista.clearParams();
    lista.setCommandText(kSqlConsultaEmpenhos.arg(filtro, ordem));
    lista.setParam(QStringLiteral("mmaa"), ctx.competencia);
    // base and teto are bound only when the chosen filter names them, so a new filter that uses
    // the block gets them without a change here.
    if (filtro.contains(QStringLiteral(":base"))) {
        const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(ctx.grupo);
        lista.setParam(QStringLiteral("base"), faixa.primeiro - 1);
        lista.setParam(QStringLiteral("teto"), faixa.ultimo + 1);
    }
    // "silva" is bound as "SILVA". A CPF search for "123" is bound as "000123", the stored form,
    // and a CNPJ goes as typed.
    if (c.tipo == T::Nome)
        lista.setParam(QStringLiteral("texto"), c.texto.toUpper());
    else if (c.tipo == T::Documento)
        lista.setParam(QStringLiteral("texto"), (c.cpf ? QStringLiteral("000") : QString()) + c.texto);
    lista.open();
    rotularListaEmpenhos(lista);
}

// Text that is no number, a closed list and a number missing from the list all end in the same
// message and false.
bool localizarEmpenhoNaLista(db::Dataset& lista, const QString& numero)
{
    bool ok = false;
    const int n = numero.trimmed().toInt(&ok);
    if (ok && lista.active() && lista.locate(QStringLiteral("NEMP"), {db::Value(n)}))
        return true;
    ui().info(kMsgEmpenhoForaDaLista);
    return false;
}

void buscarFornecedoresPorDocumento(db::Dataset& lista, const ContextoEmpenho& ctx, const QString& digitos, bool cpf)
{
    lista.close();
    lista.clearParams();
    lista.setCommandText(kSqlFornecedoresDocumento);
    lista.setParam(QStringLiteral("doc"), (cpf ? QStringLiteral("000") : QString()) + digitos);
    // Builds the same year-month form as the query: competência "032024" gives "2024" + "03".
    lista.setParam(QStringLiteral("aaaamm"), ctx.competencia.mid(2, 4) + ctx.competencia.left(2));
    lista.open();
    rotular(lista, {{"CODIGO", "Código", "00000"},
                    {"NOME", "Nome", nullptr},
                    {"CPFCNPJ", "C.P.F / C.N.P.J", nullptr},
                    {"TIPOCREDOR", "1-Fis / 2-Jur", nullptr},
                    {"PISPASEP", "PIS/PASEP", nullptr}});
}

void buscarFornecedores(db::Dataset& lista, const ContextoEmpenho& ctx, const QString& nome)
{
    lista.close();
    lista.clearParams();
    // The row limit goes right after "select", where Firebird expects it, and it counts after the
    // ordering by name.
    lista.setCommandText(kSqlFornecedores.arg(nome.isEmpty() ? QStringLiteral("first 20") : QString()));
    lista.setParam(QStringLiteral("nome"), nome.toUpper());
    lista.setParam(QStringLiteral("aaaamm"), ctx.competencia.mid(2, 4) + ctx.competencia.left(2));
    lista.open();
    rotular(lista, {{"CODIGO", "Código", "00000"},
                    {"NOME", "Nome", nullptr},
                    {"CPFCNPJ", "C.P.F / C.N.P.J", nullptr},
                    {"TIPOCREDOR", "1-Fis / 2-Jur", nullptr},
                    {"PISPASEP", "PIS/PASEP", nullptr}});
}

// "00012345678901" as an individual gives "123.456.789-01", and "12345678000195" otherwise gives
// "12.345.678/0001-95". The length is not checked: a shorter text leaves gaps between the
// separators.
QString documentoFornecedor(const QString& cpfcnpj, bool pessoaFisica)
{
    if (pessoaFisica) {
        const QString cpf = cpfcnpj.mid(3, 11);
        return cpf.left(3) + '.' + cpf.mid(3, 3) + '.' + cpf.mid(6, 3) + '-' + cpf.mid(9, 2);
    }
    return cpfcnpj.left(2) + '.' + cpfcnpj.mid(2, 3) + '.' + cpfcnpj.mid(5, 3) + '/' + cpfcnpj.mid(8, 4) + '-' +
           cpfcnpj.mid(12, 2);
}

} // namespace tavrin
