/*
 * Loads the rows that pick dialogs show and turns the chosen ones back into codes or SQL text. The
 * list loaders choose a query and its bound parameters, then hand both to carregarEmMemoria, which
 * copies the result into the caller's dataset. Titles, formats and visibility are set after that
 * copy, when the fields exist. marcados or valoresDasLinhas then reads the codes of the ticked or
 * given rows, and listaParaSql joins them for an in-list.
 */
#include "shell/Selecao.h"

#include "shell/ListaCodigos.h"
#include "shell/OfertaCodigos.h"

#include "db/Rotulos.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"

using namespace Qt::StringLiterals;

namespace tavrin {

namespace {

const QString kSqlFornecedores = QStringLiteral(R"(
    select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from TBFORNEC %1 order by NOME)");
// The pattern is wider than the column (the digits and a '%'): without the
// cast the parameter takes the column's size and a whole CPF or CNPJ overflows it.
const QString kCondNome = QStringLiteral("NOME like cast(:texto as varchar(120))");
const QString kCondCnpj = QStringLiteral("CPFCNPJ like cast(:texto as varchar(40))");
// A CPF is stored with three leading zeros.
const QString kCondCpf = QStringLiteral("substring(CPFCNPJ from 4 for 11) like cast(:texto as varchar(40))");
// Registered up to a competência: MMAA "MMAAAA" compared as AAAAMM.
const QString kCondAteCompetencia =
    QStringLiteral("substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) <= :aaaamm");

const QString kSqlPCASP = QStringLiteral(R"(select * from TBCONTABIL_PCASP order by CODIGO)");
// The typed text with its wildcards is longer than the column: a whole code
// typed would not fit a parameter of the column's width.
const QString kSqlPCASPCodigo =
    QStringLiteral(R"(select * from TBCONTABIL_PCASP where CODIGO like %1 order by CODIGO)").arg(TextoLivre("texto"));
const QString kSqlPCASPDescricao =
    QStringLiteral(R"(select * from TBCONTABIL_PCASP where DESCRICAO like %1 order by CODIGO, DESCRICAO)")
        .arg(TextoLivre("texto"));

// Gives the field type for a column from its first value. Integers become LargeInt, so a small
// first value still leaves room for larger ones in later rows; types without a case of their own
// fall to String.
db::FieldType tipoDaColuna(const db::Value& v)
{
    switch (v.type()) {
    case db::Value::Type::Integer:
        return db::FieldType::LargeInt;
    case db::Value::Type::Money:
        return db::FieldType::Currency;
    case db::Value::Type::Date:
        return db::FieldType::Date;
    case db::Value::Type::DateTime:
        return db::FieldType::DateTime;
    case db::Value::Type::Double:
        return db::FieldType::Float;
    case db::Value::Type::Boolean:
        return db::FieldType::Boolean;
    default:
        return db::FieldType::String;
    }
}

} // namespace

QString listaParaSql(const QStringList& codigos)
{
    // An empty list gives an empty text, which cannot stand in an in-list, so the codes have to be
    // checked beforehand, as SelecaoGenerica::respostaOk does.
    QString r;
    // A quote inside a code is doubled, as SQL reads it: the code stays one
    // literal, and CodigosDaLista gives it back as it was.
    for (int i = 0; i < codigos.size(); ++i)
        r += (i == 0 ? QStringLiteral(" '") : QStringLiteral(", '")) +
             QString(codigos[i]).replace(u'\'', QStringLiteral("''")) + QStringLiteral("' ");
    return r;
}

std::optional<QString> condicaoCampo(int campo, const QString& codigo)
{
    // The positions must follow kCamposSelecao, since campo indexes both: 6 is "Fonte" there and
    // FONTE here, so campo 6 with code 500 gives " and FONTE = '500' ".
    static const QStringList colunas = {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA",
                                        "ACAO",  "NDESP",  "FONTE",     "SUBELEMENTO"};
    if (campo < 0 || campo >= colunas.size() || codigo.isEmpty())
        return std::nullopt;
    // The code is pasted into the SQL text below, so this test has to stay ahead of it. The
    // comparison admits ASCII digits only, where QChar::isDigit would also pass those of other
    // scripts.
    for (QChar c : codigo)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // NDESP is matched by prefix, so a shorter code covers all that begin with it; the other
    // columns need the whole code.
    if (colunas[campo] == QStringLiteral("NDESP"))
        return QStringLiteral(" and NDESP like '") + codigo + QStringLiteral("%' ");
    return QStringLiteral(" and ") + colunas[campo] + QStringLiteral(" = '") + codigo + QStringLiteral("' ");
}

// Runs the query, declares the fields on the first load only, then refills the dataset row by row.
// A dataset that already has fields keeps their types on later loads. preparar, when given, runs
// on every load, between the declaration and createDataset, so it must tolerate fields it has
// already set up.
void carregarEmMemoria(db::Dataset& destino, db::Database& banco, const QString& sql, const db::Params& params,
                       bool comSelecao, const std::function<void(db::Dataset&)>& preparar)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    const bool declarar = destino.fieldCount() == 0;
    destino.close();
    if (declarar) {
        if (comSelecao)
            destino.addField(kCampoSelecionado, db::FieldType::Boolean).setLabel(QString());
        for (std::size_t i = 0; i < q.columns().size(); ++i) {
            const db::Value primeiro = q.rows().empty() ? db::Value() : q.rows().front()[i];
            // Without a first value the column's own type: an amount or a
            // date of a list that starts empty still shows as one later.
            destino.addField(q.columns()[i].name, primeiro.isNull() ? q.columns()[i].type : tipoDaColuna(primeiro),
                             q.columns()[i].length);
        }
    }
    if (preparar)
        preparar(destino);
    destino.createDataset();
    for (const auto& linha : q.rows()) {
        destino.append();
        if (comSelecao)
            destino.setValue(kCampoSelecionado, false);
        // Values go in by column name, not position: the pick column shifts the positions by one,
        // and a column the dataset does not declare is skipped.
        for (std::size_t i = 0; i < q.columns().size(); ++i)
            if (destino.fieldIndex(q.columns()[i].name) >= 0)
                destino.setValue(q.columns()[i].name, linha[i]);
        destino.post();
    }
    destino.mergeChangeLog();
    destino.first();
}

QStringList marcados(const db::Dataset& lista, const QString& campo)
{
    QStringList r;
    const int s = lista.fieldIndex(kCampoSelecionado);
    const int c = lista.fieldIndex(campo);
    // Without a pick column s is negative and the loop never starts, so the answer is an empty
    // list.
    for (int i = 0; i < lista.recordCount() && s >= 0; ++i)
        if (lista.valueAt(i, s).asBool())
            r << lista.valueAt(i, c).asString().trimmed();
    return r;
}

// Keeps the order of linhas, so two calls with the same rows and different fields give lists that
// pair up index by index. Trimming drops the blanks that pad fixed-width columns.
QStringList valoresDasLinhas(const db::Dataset& lista, const QList<int>& linhas, const QString& campo)
{
    QStringList r;
    const int c = lista.fieldIndex(campo);
    for (int l : linhas)
        r << lista.valueAt(l, c).asString().trimmed();
    return r;
}

void carregarFornecedores(db::Dataset& lista, db::Database& banco, FiltroSelecaoFornecedor filtro, const QString& texto,
                          const QString& ateCompetencia)
{
    QString condicao;
    switch (filtro) {
    case FiltroSelecaoFornecedor::Todos:
        break;
    case FiltroSelecaoFornecedor::Nome:
        condicao = kCondNome;
        break;
    case FiltroSelecaoFornecedor::Cnpj:
        condicao = kCondCnpj;
        break;
    case FiltroSelecaoFornecedor::Cpf:
        condicao = kCondCpf;
        break;
    }
    db::Params params;
    QStringList condicoes;
    if (!condicao.isEmpty()) {
        condicoes << condicao;
        // The typed text is a prefix here: "MAR" is bound as "MAR%", and an empty text as "%",
        // which matches every value that is not null.
        params.push_back({QStringLiteral("texto"), texto + u'%'});
    }
    if (!ateCompetencia.isEmpty()) {
        condicoes << kCondAteCompetencia;
        // "032024" becomes "2024" + "03" = "202403". With the year first, comparing the texts
        // orders them by date: "202312" <= "202403" holds, while "122023" <= "032024" would not.
        params.push_back({QStringLiteral("aaaamm"), ateCompetencia.mid(2, 4) + ateCompetencia.left(2)});
    }
    const QString onde = condicoes.isEmpty() ? QString() : QStringLiteral("where ") + condicoes.join(u" and ");
    carregarEmMemoria(lista, banco, kSqlFornecedores.arg(onde), params, false);
    // These columns are hidden, not dropped, so their values can still be read from a chosen row.
    for (const char* oculto : {"CODIGO", "TIPOCREDOR", "PISPASEP"})
        lista.field(QString::fromLatin1(oculto)).setVisible(false);
}

void carregarContasPCASP(db::Dataset& lista, db::Database& banco, FiltroPCASP filtro, const QString& texto)
{
    switch (filtro) {
    case FiltroPCASP::Todas:
        carregarEmMemoria(lista, banco, kSqlPCASP, {}, false);
        break;
    case FiltroPCASP::Codigo:
        carregarEmMemoria(lista, banco, kSqlPCASPCodigo, {{"texto", texto + u'%'}}, false);
        break;
    case FiltroPCASP::Descricao:
        carregarEmMemoria(lista, banco, kSqlPCASPDescricao, {{"texto", u'%' + texto + u'%'}}, false);
        break;
    }
    // The chart's columns as the registry titles them.
    db::rotularCampos(lista, {{"CODIGO", "Código Contábil PCASP"},
                              {"DESCRICAO", "Descrição"},
                              {"FUNCAO", "Função"},
                              {"ESCRITURACAO", "Escrituração"},
                              {"TIPO_CC", "Tipo CC"},
                              {"ATRIBUTO_SF", "Atributo SF"},
                              {"ANO_CRIACAO", "Ano Criação"}});
}

void carregarContasPesquisa(db::Dataset& lista, db::Database& banco, int modo, const QString& descricao,
                            const QString& conta, const QString& anoRP)
{
    // The lists the save rules hold the fields to (shell/OfertaCodigos.h);
    // with `anoRP`, the restos a pagar accounts of that year instead.
    static const QString bancos = u"select CODIGO, CONTA, DESCRICAO from TBPCONTAS where "_s +
                                  ofertaContasBancarias().condicaoSql() + u" %1 order by CONTA"_s;
    // The arguments fill this by number, not by place: %1 is the search condition, %2 the order
    // and %3 the account filter. The filter stands first, so a search condition can start with
    // "and".
    static const QString extra = u"select CODIGO, CONTABIL_PCASP as CONTA, DESCRICAO from TBPCONTAS where %3 %1 "
                                 u"order by %2"_s;
    db::Params params;
    QString cond;
    // The description wins when both texts are given; the account makes the condition only without
    // one.
    if (!descricao.isEmpty()) {
        cond = QStringLiteral("and DESCRICAO like :descricao");
        params.push_back({QStringLiteral("descricao"), u'%' + descricao + u'%'});
    } else if (!conta.isEmpty()) {
        cond = modo == 2 ? QStringLiteral("and CONTABIL_PCASP like :conta") : QStringLiteral("and CONTA like :conta");
        params.push_back({QStringLiteral("conta"), u'%' + conta + u'%'});
    }
    QString tipos = ofertaContasExtraorcamentarias().condicaoSql();
    // The year replaces the usual account filter rather than narrowing it, and counts only in mode
    // 2; the other modes ignore anoRP.
    if (modo == 2 && !anoRP.isEmpty()) {
        tipos = QStringLiteral("EXTRAORC in (4, 5) and ANO_RP = :anorp");
        params.push_back({QStringLiteral("anorp"), anoRP});
    }
    if (modo == 2) {
        carregarEmMemoria(
            lista, banco,
            extra.arg(cond, conta.isEmpty() ? QStringLiteral("CODIGO") : QStringLiteral("CONTABIL_PCASP"), tipos),
            params, true);
    } else {
        params.push_back({QStringLiteral("vinculo"), ctx().GrupoTrabalho});
        carregarEmMemoria(lista, banco, bancos.arg(cond), params, modo != 3);
    }
    // Mode 3 loads without the pick column, so the field is looked up before it is touched.
    if (lista.fieldIndex(kCampoSelecionado) >= 0)
        lista.field(kCampoSelecionado).setCheckBox();
    lista.field(QStringLiteral("CODIGO")).setFormat(QStringLiteral("00000"));
}

bool contaSemLancamentos(const db::Dataset& lista, int linha)
{
    const int e = lista.fieldIndex(QStringLiteral("ESCRITURACAO"));
    // In a list without the ESCRITURACAO column no account is reported as closed to entries.
    return e >= 0 && lista.valueAt(linha, e).asString().trimmed() == QStringLiteral("N");
}

} // namespace tavrin
