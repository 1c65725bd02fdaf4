/*
 * Keeps the bank reconciliation items of TBCONCILIACAO: checks and saves them, writes and clears
 * the month's balance markers, and carries pending items from one month into the next. Months
 * travel as "MMAAAA" strings and are turned to "AAAAMM" where they must be compared in order.
 * Writes that hand out a CODIGO first call proximoCodigoConciliacao inside their transaction,
 * which locks the control row, so numbering and the tests after it see a settled state. A carried
 * item is a new row whose CODIGO_ORIGEM names its source, and the existence of that row is what
 * keeps the source from being carried twice.
 */
#include "treasury/conciliacao/Conciliacao.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "shell/OfertaCodigos.h"
#include "db/Query.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/RegrasTesouraria.h"

namespace tavrin {

namespace {

// The control row is the lock every numbered save takes (as the cash rows do).
const QString kSqlTravar = QStringLiteral(R"(select DATACAD from TBNOTAS with lock)");
const QString kSqlMaiorCodigo = QStringLiteral(R"(select max(CODIGO) from TBCONCILIACAO)");

const QString kSqlInserir = QStringLiteral(R"(
insert into TBCONCILIACAO (CODIGO, PCONTAS, CHEQUE, DOCUMENTO, TIPO, DESCRICAO, DTCONCILIACAO, DTDOCUMENTO, VALOR,
                           MMAA, DATACAD, OPERADOR, CODIGO_ORIGEM)
values (:codigo, :conta, :cheque, :documento, :tipo, :descricao, :dtconciliacao, :dtdocumento, :valor, :mmaa,
        :datacad, :operador, :origem))");
// PCONTAS and CODIGO_ORIGEM are not in the list, so an altered item stays with its bank account,
// and an altered copy keeps the link that marks its source as carried.
const QString kSqlAlterar = QStringLiteral(R"(
update TBCONCILIACAO set CHEQUE = :cheque, DOCUMENTO = :documento, TIPO = :tipo, DESCRICAO = :descricao,
       DTCONCILIACAO = :dtconciliacao, DTDOCUMENTO = :dtdocumento, VALOR = :valor, MMAA = :mmaa,
       DATACAD = :datacad, OPERADOR = :operador
 where CODIGO = :codigo)");
// Deleting a carried copy also removes its CODIGO_ORIGEM, so the source item is offered for
// transport again.
const QString kSqlExcluir = QStringLiteral(R"(delete from TBCONCILIACAO where CODIGO = :codigo)");

// Active bank accounts of every work group registered up to the competência
// (MMAA compared as AAAAMM) without any item in it.
const QString kSqlContasSemItem = QStringLiteral(R"(
select p.CODIGO from TBPCONTAS p
 where p.TIPOCONTA = '1' and p.CONTA is not null and p.BANCO <> '000' and p.CA = '1'
   and substring(p.MMAA from 3 for 4) || substring(p.MMAA from 1 for 2) <= :aaaamm
   and not exists (select 1 from TBCONCILIACAO c where c.PCONTAS = p.CODIGO and c.MMAA = :mmaa)
 order by p.CODIGO)");
// Type and month are the whole test: the delete reaches every work group, and a type 1 item saved
// through the item form goes together with the generated markers.
const QString kSqlExcluirMarcadores = QStringLiteral(R"(
delete from TBCONCILIACAO where MMAA = :mmaa and TIPO = '1')");

// Fills the %1 of both transport queries and must name each column lerItem reads. CODIGO_ORIGEM is
// left out because a copy gets its own origin, not that of its source.
const QString kColunasItem =
    QStringLiteral("c.CODIGO, c.PCONTAS, c.CHEQUE, c.DOCUMENTO, c.TIPO, c.DESCRICAO, c.DTCONCILIACAO, "
                   "c.DTDOCUMENTO, c.VALOR, c.MMAA");

// An item counts as carried while a copy of it exists (CODIGO_ORIGEM): an
// equal item, typed in the new month or pending twice, is no copy of it.
const QString kSqlParaTransportar = QStringLiteral(R"(
select %1 from TBCONCILIACAO c
 where c.MMAA = :anterior and c.TIPO <> '1'
   and c.PCONTAS in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)
   and not exists (select 1 from TBCONCILIACAO n where n.CODIGO_ORIGEM = c.CODIGO)
 order by c.PCONTAS, c.CHEQUE, c.TIPO, c.CODIGO)");
// The same conditions as the list query, for one item. The list may be stale by the time the user
// confirms, so the transport tests each item again inside the writing transaction.
const QString kSqlItemTransportar = QStringLiteral(R"(
select %1 from TBCONCILIACAO c
 where c.CODIGO = :codigo and c.MMAA = :anterior and c.TIPO <> '1'
   and c.PCONTAS in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)
   and not exists (select 1 from TBCONCILIACAO n where n.CODIGO_ORIGEM = c.CODIGO))");

// An empty cheque or document is stored as null, not as an empty string.
db::Value textoOuNulo(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}
db::Value dataOuNula(const QDate& d)
{
    return d.isValid() ? db::Value(d) : db::Value();
}

// Serves the insert and the update alike. The month comes from the context and not from the item's
// MMAA, which is how a copy read from the previous month lands in the current one. A zero
// CODIGO_ORIGEM is written as null, meaning the item was not carried from another.
db::Params parametrosItem(const ItemConciliacao& i, const ContextoConciliacao& ctx)
{
    return {{"codigo", i.CODIGO},
            {"conta", i.PCONTAS},
            {"cheque", textoOuNulo(i.CHEQUE)},
            {"documento", textoOuNulo(i.DOCUMENTO)},
            {"tipo", i.TIPO},
            {"descricao", i.DESCRICAO},
            {"dtconciliacao", dataOuNula(i.DTCONCILIACAO)},
            {"dtdocumento", dataOuNula(i.DTDOCUMENTO)},
            {"valor", i.VALOR},
            {"mmaa", ctx.competencia},
            {"datacad", ctx.hoje},
            {"operador", ctx.operador},
            {"origem", i.CODIGO_ORIGEM ? db::Value(i.CODIGO_ORIGEM) : db::Value()}};
}

ItemConciliacao lerItem(const db::Query& q)
{
    ItemConciliacao i;
    i.CODIGO = q.field(QStringLiteral("CODIGO")).asInt();
    i.PCONTAS = q.field(QStringLiteral("PCONTAS")).asInt();
    i.CHEQUE = q.field(QStringLiteral("CHEQUE")).asString();
    i.DOCUMENTO = q.field(QStringLiteral("DOCUMENTO")).asString();
    // Trimmed so that later comparisons with a bare digit hold whatever padding the column
    // returns.
    i.TIPO = q.field(QStringLiteral("TIPO")).asString().trimmed();
    i.DESCRICAO = q.field(QStringLiteral("DESCRICAO")).asString();
    i.DTCONCILIACAO = q.field(QStringLiteral("DTCONCILIACAO")).asDate();
    i.DTDOCUMENTO = q.field(QStringLiteral("DTDOCUMENTO")).asDate();
    i.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
    i.MMAA = q.field(QStringLiteral("MMAA")).asString();
    return i;
}

// Puts the year first so that plain string comparison follows time: "122023" becomes "202312" and
// "012024" becomes "202401", which sort correctly, while the original forms would not.
QString aaaamm(const QString& competencia)
{
    return competencia.mid(2, 4) + competencia.left(2);
}

} // namespace

const QString kMsgConciliacaoOutraCompetencia =
    QStringLiteral("Não é possível editar esta conciliação pois não pertente a competência atual.");
const QString kMsgFalhaExclusaoConciliacao = QStringLiteral("Não foi possivel excluir esta Conciliação.");
const QString kMsgMarcadoresIncluidos = QStringLiteral("Conferência realizada com sucesso!");
const QString kMsgMarcadoresExcluidos = QStringLiteral("Exclusão realizada com sucesso!");
const QString kMsgSelecioneTransporte = QStringLiteral("Selecione o(s) arquivo(s) para IMPORTAÇÃO !");
const QString kMsgIniciarTransporte = QStringLiteral("Iniciar a Importação dos Arquivos de Conciliação?");
const QString kMsgErroTransporte = QStringLiteral("Erro na IMPORTAÇÃO do(s) arquivo(s) tente novamente !");
const QString kMsgTransporteConcluido = QStringLiteral("Importação realizada com Sucesso !");

// Builds the closing message from the number really copied, which may be lower than the number
// chosen because the transport skips items already carried. The month is shown with a slash,
// "032024" as "03/2024".
QString msgTransporteConcluido(int copiados, const QString& competencia)
{
    const QString mes = competencia.left(2) + u'/' + competencia.mid(2);
    if (copiados == 0)
        return QStringLiteral("Nenhum item foi copiado: os itens escolhidos já foram transportados para a "
                              "competência ") +
               mes + QStringLiteral(".");
    const QString quantos =
        copiados == 1 ? QStringLiteral("1 item copiado") : QStringLiteral("%1 itens copiados").arg(copiados);
    return kMsgTransporteConcluido + u'\r' + quantos + QStringLiteral(" para a competência ") + mes +
           QStringLiteral(".");
}

// Anything but 1 to 5 gives an empty caption, text that is not a number included, since toInt
// answers 0 for it. The table starts at index 0, so type "3" reads entry 2.
QString legendaTipoConciliacao(const QString& tipo)
{
    static const char* legendas[] = {"1 - Saldo conforme extrato bancário", "2 - Entrada não considerada pelo banco",
                                     "3 - Saída não considerada pela contabilidade",
                                     "4 - Entrada não considerada pela contabilidade",
                                     "5 - Saída não considerada pelo banco"};
    const int t = tipo.trimmed().toInt();
    return t >= 1 && t <= 5 ? QString::fromUtf8(legendas[t - 1]) : QString();
}

// Prefixes the zero only to a real caption ("03 - ..." for type 3), so an unknown type stays empty
// and does not print as a lone "0".
QString legendaTipoImpressao(const QString& tipo)
{
    const QString l = legendaTipoConciliacao(tipo);
    return l.isEmpty() ? l : QStringLiteral("0") + l;
}

// Gives the value the sign it has in the reconciliation: types 2 and 3 are negated, the others
// pass unchanged. An item of 150.00 counts as -150.00 under type 3 and as 150.00 under type 4.
Currency valorConciliado(const QString& tipo, Currency valor)
{
    const QString t = tipo.trimmed();
    return t == u"2" || t == u"3" ? -valor : valor;
}

// Goes to the first of the next month and one day back, so month lengths and leap years come from
// the calendar: "022024" gives 29/02/2024.
QDate ultimoDiaCompetencia(const QString& competencia)
{
    const QDate primeiro(competencia.mid(2, 4).toInt(), competencia.left(2).toInt(), 1);
    return primeiro.addMonths(1).addDays(-1);
}

// January steps back to December of the year before, "012024" to "122023". Other months keep the
// year and regain their leading zero, "102024" to "092024".
QString competenciaAnterior(const QString& competencia)
{
    const int mes = competencia.left(2).toInt();
    const int ano = competencia.mid(2, 4).toInt();
    return mes == 1 ? QStringLiteral("12") + QString::number(ano - 1)
                    : CompletarZeros(mes - 1, 2) + QString::number(ano);
}

QString checarDataConciliacao(const QString& texto, const QString& competencia)
{
    // The slices compare month and year at fixed positions, so the length is tested first. The
    // parse then catches days that do not exist: 31/02/2024 matches the month "022024" and fails
    // only there.
    if (texto.size() != 10 || texto.mid(3, 2) != competencia.left(2) || texto.mid(6, 4) != competencia.mid(2, 4) ||
        !QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid())
        return kMsgDataConciliacaoFora;
    return {};
}

// A document may be dated in the reconciliation's month or earlier, never later. A missing date
// passes here.
QString checarDataDocumento(const QDate& data, const QString& competencia)
{
    if (data.isValid() && data.toString(QStringLiteral("yyyyMM")) > aaaamm(competencia))
        return kMsgDataDocumentoMaior;
    return {};
}

// The month tested is that of the document date, not the item's MMAA. A copy carried from an
// earlier month keeps its old document date and is therefore refused, as is an item without a
// date.
QString checarAlteracaoConciliacao(const QDate& dtDocumento, const QString& competencia)
{
    if (dtDocumento.isValid() && dtDocumento.toString(QStringLiteral("MMyyyy")) == competencia)
        return {};
    return kMsgConciliacaoOutraCompetencia;
}

// Must run in the same transaction that will insert. Opening the locking select first makes a
// second station wait until this transaction ends; reading the maximum before it would let both
// receive the same number.
int proximoCodigoConciliacao(db::Database& banco, db::Transaction& t)
{
    db::Query trava(banco, &t);
    trava.setSql(kSqlTravar);
    trava.open();
    return static_cast<int>(banco.value(kSqlMaiorCodigo, {}, &t).asInteger()) + 1;
}

namespace {

// The item as its save rules read it.
db::Params linhaItemConciliacao(const ItemConciliacao& i, const ContextoConciliacao& ctx, int codigo)
{
    return {{QStringLiteral("CODIGO"), codigo},
            {QStringLiteral("PCONTAS"), i.PCONTAS ? db::Value(i.PCONTAS) : db::Value()},
            {QStringLiteral("CHEQUE"), textoOuNulo(i.CHEQUE)},
            {QStringLiteral("DOCUMENTO"), textoOuNulo(i.DOCUMENTO)},
            {QStringLiteral("TIPO"), i.TIPO},
            {QStringLiteral("DESCRICAO"), i.DESCRICAO},
            {QStringLiteral("DTCONCILIACAO"), dataOuNula(i.DTCONCILIACAO)},
            {QStringLiteral("DTDOCUMENTO"), dataOuNula(i.DTDOCUMENTO)},
            {QStringLiteral("VALOR"), i.VALOR},
            {QStringLiteral("MMAA"), ctx.competencia}};
}

// Runs the save rules and throws one refusal holding all their messages and the first field at
// fault. An `alterado` of 0 means a new item. Changing either the cheque or the document brings
// back the repetition checks for both.
void exigirRegrasItem(db::Database& banco, db::Transaction* t, const ItemConciliacao& item,
                      const ContextoConciliacao& ctx, int alterado, const OriginalConciliacao& original)
{
    // An item altered with its cheque and document as they were is not
    // held to them again.
    const bool inalterados = alterado && item.CHEQUE == original.cheque && item.DOCUMENTO == original.documento;
    // Decides which field the refusal names when several fail: with failures on DTDOCUMENTO and
    // then CHEQUE, CHEQUE wins because it stands earlier here, whatever order the rules answered
    // in.
    static const QStringList kOrdem = {QStringLiteral("PCONTAS"),     QStringLiteral("CHEQUE"),
                                       QStringLiteral("DOCUMENTO"),   QStringLiteral("DTCONCILIACAO"),
                                       QStringLiteral("DTDOCUMENTO"), QStringLiteral("DESCRICAO")};
    QStringList mensagens;
    QString campo;
    for (const regras::FalhaRegra& f :
         regras::falhasItemConciliacao(banco, t, linhaItemConciliacao(item, ctx, alterado), ctx.grupoTrabalho)) {
        if (inalterados && (f.regra == u"conciliacao.cheque-repetido" || f.regra == u"conciliacao.documento-repetido"))
            continue;
        // The general message is added once at the end, so failures that carry only that text are
        // not listed here; their column still counts for the field.
        if (!f.mensagem.startsWith(kMsgInformacoesInvalidas))
            mensagens << f.mensagem;
        if (kOrdem.contains(f.coluna) && (campo.isEmpty() || kOrdem.indexOf(f.coluna) < kOrdem.indexOf(campo)))
            campo = f.coluna;
    }
    if (!mensagens.isEmpty() || !campo.isEmpty())
        throw RecusaConciliacao(mensagens << kMsgInformacoesInvalidas, campo);
}

} // namespace

// Checks without writing and without the lock, so another station may still change the outcome.
// gravarItemConciliacao repeats the same rules under the lock, and that result is the one that
// decides.
void conferirItemConciliacao(db::Database& banco, const ItemConciliacao& item, const ContextoConciliacao& ctx,
                             int alterado, const OriginalConciliacao& original)
{
    ItemConciliacao i = item;
    // Type 1 items carry no value of their own: it is zeroed before the rules see it, just as the
    // save does, so both judge the same item.
    if (i.TIPO == u"1")
        i.VALOR = Currency();
    exigirRegrasItem(banco, nullptr, i, ctx, alterado, original);
}

// Inserts when `alterado` is 0, otherwise updates that CODIGO, and answers the code written. A
// refusal by the rules is thrown from within the transaction, before anything is written.
int gravarItemConciliacao(db::Database& banco, ItemConciliacao item, const ContextoConciliacao& ctx, int alterado,
                          const OriginalConciliacao& original)
{
    if (item.TIPO == u"1")
        item.VALOR = Currency();
    int codigo = alterado;
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        // Under the lock, so that two stations cannot both pass the checks.
        const int proximo = proximoCodigoConciliacao(banco, t);
        exigirRegrasItem(banco, &t, item, ctx, alterado, original);
        // An update leaves the new number unused; it still went through proximoCodigoConciliacao
        // for the lock.
        if (alterado) {
            item.CODIGO = alterado;
            banco.execute(kSqlAlterar, parametrosItem(item, ctx), &t);
        } else {
            item.CODIGO = proximo;
            banco.execute(kSqlInserir, parametrosItem(item, ctx), &t);
        }
        codigo = item.CODIGO;
    });
    return codigo;
}

// Any failure of the delete becomes false, so the caller shows a message instead of handling an
// exception. The number of rows is not looked at: a code that no longer exists also answers true.
bool excluirItemConciliacao(db::Database& banco, int codigo)
{
    try {
        banco.atomically([&](db::Transaction& t) { banco.execute(kSqlExcluir, {{"codigo", codigo}}, &t); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The marker's date: the month's last day by a fixed table, February always
// the 28th (leap years too); the marker only stands for the statement's
// balance at the month's end, and no check or print reads its day.
QDate diaMarcadorConciliacao(const QString& competencia)
{
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int mes = competencia.left(2).toInt();
    if (mes < 1 || mes > 12)
        return {};
    return QDate(competencia.mid(2, 4).toInt(), mes, dias[mes - 1]);
}

} // namespace

// Gives a type 1 marker to each active bank account, in every work group, that has no item in the
// month. Running it again adds nothing for those accounts, since the marker itself is an item.
int incluirMarcadoresConciliacao(db::Database& banco, const ContextoConciliacao& ctx)
{
    int escritos = 0;
    const QDate ultimo = diaMarcadorConciliacao(ctx.competencia);
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        // Reset inside the transaction body so that the count covers only the current run, should
        // the body be executed again.
        escritos = 0;
        int codigo = proximoCodigoConciliacao(banco, t);
        db::Query contas(banco, &t);
        contas.setSql(kSqlContasSemItem);
        contas.bind({{QStringLiteral("aaaamm"), aaaamm(ctx.competencia)}, {QStringLiteral("mmaa"), ctx.competencia}});
        contas.open();
        for (; !contas.eof(); contas.next()) {
            ItemConciliacao m;
            // The lock is held for the whole loop, so one reading of the maximum is enough and the
            // codes follow on: after 500, three accounts get 501, 502 and 503.
            m.CODIGO = codigo++;
            m.PCONTAS = contas.field(QStringLiteral("CODIGO")).asInt();
            m.CHEQUE = QStringLiteral("000000");
            m.TIPO = QStringLiteral("1");
            m.DESCRICAO = QStringLiteral("SALDO CONFORME EXTRATO");
            m.DTCONCILIACAO = m.DTDOCUMENTO = ultimo;
            banco.execute(kSqlInserir, parametrosItem(m, ctx), &t);
            ++escritos;
        }
    });
    return escritos;
}

int excluirMarcadoresConciliacao(db::Database& banco, const ContextoConciliacao& ctx)
{
    int apagados = 0;
    banco.atomically([&](db::Transaction& t) {
        apagados = banco.execute(kSqlExcluirMarcadores, {{"mmaa", ctx.competencia}}, &t);
    });
    return apagados;
}

QString sqlListaConciliacao(bool comBusca, OrdemConciliacao ordem, bool todosGrupos)
{
    QString sql = QStringLiteral("select c.* from TBCONCILIACAO c where c.MMAA = :mmaa");
    if (!todosGrupos)
        sql += QStringLiteral(" and c.PCONTAS in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)");
    if (comBusca)
        sql += QStringLiteral(" and (c.CHEQUE like :busca escape '\\' or c.DOCUMENTO like :busca escape '\\')");
    switch (ordem) {
    case OrdemConciliacao::ContaCheque:
        return sql + QStringLiteral(" order by c.PCONTAS, c.CHEQUE");
    case OrdemConciliacao::ContaChequeDocumento:
        return sql + QStringLiteral(" order by c.PCONTAS, c.CHEQUE, c.DOCUMENTO");
    case OrdemConciliacao::Cheque:
        return sql + QStringLiteral(" order by c.CHEQUE");
    }
    return sql;
}

void rotularListaConciliacao(db::Dataset& lista)
{
    static const std::pair<const char*, const char*> titulos[] = {
        {"CODIGO", "Código"},         {"PCONTAS", "Cód. Reduzido CC"},
        {"DESCRICAO", "Descrição"},   {"DTCONCILIACAO", "Data Conciliação"},
        {"MMAA", "Competência"},      {"DTDOCUMENTO", "Data Documento"},
        {"DATACAD", "Data Cadastro"},
    };
    // Lists differ in the columns they select, so a column that is absent is passed over.
    for (const auto& [campo, titulo] : titulos)
        if (lista.fieldIndex(QString::fromLatin1(campo)) >= 0)
            lista.field(QString::fromLatin1(campo)).setLabel(QString::fromUtf8(titulo));
    if (lista.fieldIndex(QStringLiteral("VALOR")) >= 0)
        lista.field(QStringLiteral("VALOR")).setFormat(QStringLiteral("#,##0.00"));
}

// Offers the previous month's items of the work group that have no copy yet, markers excluded.
// Empty when there is nothing left to carry.
std::vector<ItemConciliacao> itensParaTransportar(db::Database& banco, const ContextoConciliacao& ctx)
{
    db::Query q(banco);
    q.setSql(kSqlParaTransportar.arg(kColunasItem));
    q.bind({{QStringLiteral("anterior"), competenciaAnterior(ctx.competencia)},
            {QStringLiteral("grupo"), ctx.grupoTrabalho}});
    q.open();
    std::vector<ItemConciliacao> r;
    for (; !q.eof(); q.next())
        r.push_back(lerItem(q));
    return r;
}

// The line must begin with the code padded to eight digits, because codigoDaLinhaTransporte gets
// it back from those positions: 1234 is written "00001234" and read as 1234. The cheque is shown,
// or the document when there is no cheque.
QString linhaTransporte(const ItemConciliacao& item)
{
    const QString chequeOuDoc = item.CHEQUE.isEmpty() ? item.DOCUMENTO : item.CHEQUE;
    return CompletarZeros(item.CODIGO, 8) + QStringLiteral("  ") + CompletarZeros(item.PCONTAS, 5) +
           QStringLiteral("  ") + chequeOuDoc.rightJustified(12, u' ') + QStringLiteral("  ") +
           AjustarTextoLargura(QStringLiteral(" ") + item.VALOR.format(), 10);
}

QStringList colunasTransporte(const ItemConciliacao& item)
{
    return {CompletarZeros(item.CODIGO, 8), CompletarZeros(item.PCONTAS, 5),
            item.CHEQUE.isEmpty() ? item.DOCUMENTO : item.CHEQUE, item.VALOR.format()};
}

// Answers 0 when the first eight characters are not a number.
int codigoDaLinhaTransporte(const QString& linha)
{
    return linha.left(8).toInt();
}

// Copies the chosen items into the current month in one transaction and answers how many were
// written. A code listed twice is copied once, since the second look finds the first copy. A copy
// can itself be carried next month: item 10 becomes 25, and 25 then becomes 40 with origin 25, not
// 10.
int transportarItensConciliacao(db::Database& banco, const std::vector<int>& codigos, const ContextoConciliacao& ctx,
                                const std::function<void(int)>& aposItem)
{
    int copiados = 0;
    const QDate ultimo = ultimoDiaCompetencia(ctx.competencia);
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        copiados = 0;
        int proximo = proximoCodigoConciliacao(banco, t);
        for (int codigo : codigos) {
            db::Query q(banco, &t);
            q.setSql(kSqlItemTransportar.arg(kColunasItem));
            q.bind({{QStringLiteral("codigo"), codigo},
                    {QStringLiteral("anterior"), competenciaAnterior(ctx.competencia)},
                    {QStringLiteral("grupo"), ctx.grupoTrabalho}});
            q.open();
            if (q.isEmpty())
                continue; // copied meanwhile, or not an item that may be carried
            ItemConciliacao copia = lerItem(q);
            // The source's code must be kept as the origin before the next line replaces it. The
            // number advances only for items really copied, so skipped ones leave no gap.
            copia.CODIGO_ORIGEM = copia.CODIGO;
            copia.CODIGO = proximo++;
            // Only the reconciliation date moves to the new month's end; the document date stays
            // that of the source.
            copia.DTCONCILIACAO = ultimo;
            banco.execute(kSqlInserir, parametrosItem(copia, ctx), &t);
            ++copiados;
            // Called while the transaction is still open and the lock held, so the count it
            // reports is not yet committed. Skipped items do not trigger it.
            if (aposItem)
                aposItem(copiados);
        }
    });
    return copiados;
}

std::vector<ContaConciliacao> contasConciliacao(db::Database& banco, int grupoTrabalho, bool soAtivas)
{
    // The active ones are what an item's "Conta" is held to by the save rules.
    static const QString kSqlContasAtivas = QStringLiteral("select CODIGO, DESCRICAO from TBPCONTAS where ") +
                                            ofertaContasBancarias().condicaoSql() +
                                            QStringLiteral(" order by CODCONTA, CODIGO");
    static const QString kSqlContas = QStringLiteral("select CODIGO, DESCRICAO from TBPCONTAS where TIPOCONTA = '1' "
                                                     "and CONTA is not null and GRUPO_CONTA = :vinculo order by "
                                                     "CODCONTA, CODIGO");
    db::Query q(banco);
    q.setSql(soAtivas ? kSqlContasAtivas : kSqlContas);
    // Both texts are served by this one bind, so the condition taken from ofertaContasBancarias
    // has to use the name :vinculo for the work group.
    q.bind(QStringLiteral("vinculo"), grupoTrabalho);
    q.open();
    std::vector<ContaConciliacao> r;
    for (; !q.eof(); q.next())
        r.push_back(
            {q.field(QStringLiteral("CODIGO")).asInt(), q.field(QStringLiteral("DESCRICAO")).asString().trimmed()});
    return r;
}

// One account's items in one month with no filter on type, so the balance markers come along with
// the rest.
const QString kSqlItensContaConciliacao =
    QStringLiteral("select * from TBCONCILIACAO where PCONTAS = :conta and MMAA = :mmaa order by CHEQUE, CODIGO");

} // namespace tavrin
