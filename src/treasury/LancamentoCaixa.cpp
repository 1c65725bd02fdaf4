/*
 * Numbers, checks and inserts the rows of TBCAIXA, and holds the date, fonte detail and reversal
 * rules that are judged before a save. A writer opens a transaction, normally through
 * executarSerializadoCaixa, takes the lock in proximoCodigoCaixa, and only then reads whatever its
 * decision depends on; the rows get consecutive codes and each passes the cash rules in inserir. A
 * broken rule leaves as RecusaCaixa, which ends the block before it completes. The rest builds the
 * filtered list query of the forms and deletes single rows under a row lock.
 */
#include "treasury/LancamentoCaixa.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "treasury/RegrasTesouraria.h"

namespace tavrin {

namespace {

// The control row is the lock every cash save takes before it reads the
// highest CODIGO: a second save waits here until the first one ends.
const QString kSqlTravarNumeracao = QStringLiteral(R"(select DATACAD from TBNOTAS with lock)");
// The highest row: the lock a writer numbering without the control row takes.
const QString kSqlTravarUltimo = QStringLiteral(R"(select first 1 CODIGO from TBCAIXA order by CODIGO desc with lock)");
const QString kSqlMaiorCodigo = QStringLiteral(R"(select max(CODIGO) from TBCAIXA)");

// Entries count as plus and reversals as minus, so entries of 500,00 and 300,00 with a reversal of
// 200,00 leave 600,00. The outer coalesce gives 0 when there is no row, and a null TIPO_LAN_REC
// counts as type 1.
const QString kSqlSomaReceita = QStringLiteral(R"(
select coalesce(sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end), 0) from TBCAIXA
 where RD = 1 and OE = 1 and TPLANCAMENTO in (1, 2) and CODRECEITA = :receita and CODCONTA = :conta
   and coalesce(TIPO_LAN_REC, 1) = :tipo)");

// Fontes of the receipt code that also have an active link to the bank account; an inactive link
// does not count. Keep this condition the mirror of the next query's, because the two are used as
// accepted and refused halves.
const QString kSqlFontesAceitas = QStringLiteral(R"(
select FONTE, PERCENTUAL from TBRECEITAFONTE
 where RECEITA = :receita and VERSAO_REC = :versao
   and FONTE in (select TPPAGO from TBTPPAGO where ATIVA = 'S' and PCONTAS = :conta)
 order by FONTE)");

const QString kSqlFontesRecusadas = QStringLiteral(R"(
select FONTE, PERCENTUAL from TBRECEITAFONTE
 where RECEITA = :receita and VERSAO_REC = :versao
   and FONTE not in (select TPPAGO from TBTPPAGO where ATIVA = 'S' and PCONTAS = :conta)
 order by FONTE)");

// Null means that the row has no such column, which differs from a column holding a null value.
// The pointer goes into the row itself, so adding a column afterwards may invalidate it.
const db::Value* campo(const LinhaCaixa& linha, const QString& nome)
{
    for (const auto& [n, v] : linha)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

// Replaces the value of an existing column, whatever its case, or appends the column. Using it
// instead of push_back keeps a name from appearing twice in the insert.
void definir(LinhaCaixa& linha, const QString& nome, const db::Value& valor)
{
    for (auto& [n, v] : linha)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    linha.push_back({nome, valor});
}

// Every insert of this unit ends here. The rules run inside the same transaction, so they see the
// rows already written by it, and a refusal thrown for a later row also abandons the earlier ones.
void inserir(db::Database& banco, db::Transaction& t, const LinhaCaixa& linha)
{
    // Whatever window writes the row, the rules of a cash row hold.
    if (const auto falha = regras::conferirLinhaCaixa(banco, &t, linha, ctx().GrupoTrabalho))
        throw RecusaCaixa(falha->mensagem);
    QStringList colunas, marcas;
    // Column names are written into the statement and double as parameter names; values are always
    // bound. Both lists and the parameters follow the order of the row and use capitals, so they
    // match.
    for (const auto& [n, v] : linha) {
        colunas << n.toUpper();
        marcas << QLatin1Char(':') + n.toUpper();
    }
    db::Params p;
    for (const auto& [n, v] : linha)
        p.push_back({n.toUpper(), v});
    banco.execute(QStringLiteral("insert into TBCAIXA (%1) values (%2)").arg(colunas.join(u','), marcas.join(u',')), p,
                  &t);
}

} // namespace

const QString kMsgRetencaoExcluir =
    QStringLiteral("Receita de retenção não poderá ser excluida, pois existe EMPENHO relacionado à esta RECEITA");
const QString kMsgRetencaoAlterar = QStringLiteral("Alteração não permitida para Receitas de Retenção.");
const QString kMsgErroDistribuicao =
    QStringLiteral("Ocorreu um erro na distribuição dos valores nas fontes vinculadas a receita.");

// Runs the block in a transaction of its own and starts it over when another workstation's lock or
// update got in the way. The block can therefore run up to five times: results it leaves in
// captured variables must be reset at its start, as gravarReceita does with its codes.
void executarSerializadoCaixa(db::Database& banco, const std::function<void(db::Transaction&)>& bloco)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            banco.atomically(bloco);
            return;
        } catch (const db::DbError& e) {
            // Only the two conflict codes are worth another attempt. Other database errors, and
            // the fifth conflict in a row, go to the caller; a RecusaCaixa is not caught for a
            // retry.
            const bool conflito = e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict);
            if (!conflito || tentativa >= 5)
                throw;
        }
    }
}

// The locks have to come before the maximum is read: two saves reading it first would both get the
// same next code. They last until the transaction ends, so the number is only good inside `t`, and
// a caller writing several rows adds to it instead of calling again.
int proximoCodigoCaixa(db::Database& banco, db::Transaction& t)
{
    db::Query trava(banco, &t);
    trava.setSql(kSqlTravarNumeracao);
    trava.open();
    // A writer that numbers under a lock of the highest row alone is kept
    // apart from this save too.
    trava.setSql(kSqlTravarUltimo);
    // The control row is locked first and the highest row second; other code taking both should
    // keep this order, or two writers could wait for each other.
    trava.open();
    return static_cast<int>(banco.value(kSqlMaiorCodigo, {}, &t).asInteger()) + 1;
}

QString complementoEstorno(int codigo)
{
    return CompletarZeros(codigo, 5) + QStringLiteral("01");
}

void inserirLinhaCaixa(db::Database& banco, db::Transaction& t, const LinhaCaixa& linha)
{
    inserir(banco, t, linha);
}

// Writes one row with the next code and changes nothing else: unlike gravarLinhasCaixa it does not
// fill the complement of a reversal. The row is taken by value, so the caller's copy does not
// receive the code.
int gravarLinhaCaixaComoEsta(db::Database& banco, db::Transaction& t, LinhaCaixa linha)
{
    const int codigo = proximoCodigoCaixa(banco, t);
    definirCampoCaixa(linha, QStringLiteral("CODIGO"), codigo);
    inserirLinhaCaixa(banco, t, linha);
    return codigo;
}

// Postpones the daily sums while `gravar` inserts, then adds them in one go. Rows of this
// transaction with an ID above the sequence value noted at the start are grouped by the columns
// that decide the sign, so three equal rows of 10,00, 20,00 and 5,00 cost one call with 35,00.
// Only inserts are made up for in this way: `gravar` must not change or delete older rows, and
// must write in `t`.
void gravarCaixaSomandoAoFim(db::Database& banco, db::Transaction& t, const std::function<void()>& gravar)
{
    // The daily sums trigger exits while this variable of the transaction is set.
    const QString marcar =
        QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'TBCAIXA_SALDODIA_ADIADO', :v) from RDB$DATABASE");
    // A year whose trigger does not know the variable yet keeps its sums row by row.
    const bool adiavel =
        !banco
             .value(QStringLiteral("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TBCAIXA_SALDODIA_MANTER' "
                                   "and RDB$TRIGGER_SOURCE containing 'TBCAIXA_SALDODIA_ADIADO'"),
                    {}, &t)
             .isNull();
    // Here the trigger has already summed each row, so going on to the grouped sum would count
    // them twice.
    if (!adiavel) {
        gravar();
        return;
    }
    // IDs come from the sequence: the rows inserted from here on lie above
    // its current value, and the record version tells this transaction's
    // from another workstation's.
    const db::Value idAntes = banco.value(QStringLiteral("select gen_id(GEN_SEQ_CAIXA, 0) from RDB$DATABASE"), {}, &t);
    // The sequence value has to be read before this point and before any insert, because it is the
    // lower bound of the rows summed at the end.
    banco.value(marcar, {{QStringLiteral("v"), QStringLiteral("1")}}, &t);
    try {
        gravar();
    } catch (...) {
        // The transaction is to be rolled back: the writer's own error is
        // the one that counts.
        try {
            // A failed statement may leave the transaction unable to run this one; that second
            // error is dropped so that the rethrow below still carries the first.
            banco.value(marcar, {{QStringLiteral("v"), db::Value::null()}}, &t);
        } catch (...) {}
        throw;
    }
    // A null value removes the variable, so rows inserted later in the same transaction are summed
    // by the trigger again. Leaving it set would lose their sums.
    banco.value(marcar, {{QStringLiteral("v"), db::Value::null()}}, &t);
    // What the trigger adds for a row is its VALOR times a sign its other
    // columns decide: the rows of equal columns are added as one. The
    // block's parameter is named quoted: the data layer would take :NAME for
    // a parameter of the statement.
    banco.execute(QStringLiteral(R"(
execute block (ID_ANTES type of column TBCAIXA.ID = :id) as
declare CODCONTA integer; declare CHAVE integer; declare DATAMOV date; declare RD integer; declare OE integer;
declare DC varchar(1); declare TPLANCAMENTO integer; declare TIPO_LAN_REC integer; declare RETENCAO varchar(1);
declare VALOR numeric(18,2);
begin
  for select CODCONTA, CHAVE, DATAMOV, RD, OE, DC, TPLANCAMENTO, TIPO_LAN_REC, RETENCAO, sum(VALOR) from TBCAIXA
       where ID > :"ID_ANTES" and RDB$RECORD_VERSION = current_transaction
       group by CODCONTA, CHAVE, DATAMOV, RD, OE, DC, TPLANCAMENTO, TIPO_LAN_REC, RETENCAO
      into CODCONTA, CHAVE, DATAMOV, RD, OE, DC, TPLANCAMENTO, TIPO_LAN_REC, RETENCAO, VALOR do
    execute procedure TBCAIXA_SALDODIA_SOMAR(1, CODCONTA, CHAVE, DATAMOV, RD, OE, DC, TPLANCAMENTO, TIPO_LAN_REC,
                                             RETENCAO, VALOR);
end)"),
                  {{QStringLiteral("id"), idAntes}}, &t);
}

void definirCampoCaixa(LinhaCaixa& linha, const QString& nome, const db::Value& valor)
{
    definir(linha, nome, valor);
}

// Writes the rows in the order given with consecutive codes under one lock, and answers the codes
// in that order. It neither opens a transaction nor retries; that is the caller's part.
std::vector<int> gravarLinhasCaixa(db::Database& banco, db::Transaction& t, const std::vector<LinhaCaixa>& linhas)
{
    std::vector<int> codigos;
    // Nothing to write takes no lock, so other workstations are not held up.
    if (linhas.empty())
        return codigos;
    const int primeiro = proximoCodigoCaixa(banco, t);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        // A copy, since the code and perhaps the complement are added to it. These columns go in
        // before campo is called, because an append can move the row's elements.
        LinhaCaixa linha = linhas[i];
        const int codigo = primeiro + static_cast<int>(i);
        definir(linha, QStringLiteral("CODIGO"), codigo);
        const db::Value* tipo = campo(linha, QStringLiteral("TPLANCAMENTO"));
        const db::Value* complemento = campo(linha, QStringLiteral("COMPLEMENTO"));
        // Reversals that bring no complement share the one made from the first code: with codes
        // 250, 251 and 252 all three rows carry that of 250, which ties the batch together. A
        // complement already filled in is kept.
        if (tipo && tipo->asInteger() == 2 && (!complemento || complemento->asString().isEmpty()))
            definir(linha, QStringLiteral("COMPLEMENTO"), complementoEstorno(primeiro));
        inserir(banco, t, linha);
        codigos.push_back(codigo);
    }
    return codigos;
}

QString checarDataCompetencia(const QDate& data, const QString& competencia)
{
    // The competência is compared as text in the form month and year, so 15/03/2024 matches
    // "032024" only. An invalid or empty date is refused here.
    if (data.isValid() && data.toString(QStringLiteral("MMyyyy")) == competencia)
        return {};
    return QStringLiteral("A data deve estar na competência ativa.\rCompetência Ativa: ") + competencia;
}

QString checarDataFutura(const QDate& data, const QDate& hoje)
{
    // Today itself is accepted. An invalid date passes, so this check has to go with
    // checarDataCompetencia.
    if (!data.isValid() || data <= hoje)
        return {};
    return QStringLiteral("A data de lançamento ") + data.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" não pode ser maior que a data atual ") + hoje.toString(QStringLiteral("dd/MM/yyyy"));
}

// The position of an item is part of the rules: checarDetalheFonteTodas judges by index and
// detalheDoItem turns an index into a code. Inserting or reordering items means revising those
// index tests. The lists are built once and returned by reference.
const std::vector<ItemDetalheFonte>& tabelaDetalheFonte(int exercicio)
{
    static const std::vector<ItemDetalheFonte> ate2019{
        {"0000", "0000 - Sem Detalhamento "},
        {"0131", "0131 - Recursos vinculados ao RPPS -  Poder Executivo Municipal "},
        {"0231", "0231 - Recursos vinculados ao RPPS -  Poder Legislativo Municipal "},
    };
    static const std::vector<ItemDetalheFonte> depois2019{
        {"0000", "0000 - Sem Detalhamento"},
        {"1111", "1111 - Benefícios previdenciários - Poder Executivo - Plano Previdenciário"},
        {"1121", "1121 - Benefícios previdenciários - Poder Legislativo - Plano Previdenciário"},
        {"2100", "2100 - Recursos destinados ao enfrentamento da COVID-19 no bojo da ação 21C0"},
        {"2111", "2111 - Benefícios previdenciários - Poder Executivo - Plano Financeiro"},
        {"2121", "2121 - Benefícios previdenciários - Poder Legislativo - Plano Financeiro"},
        {"3110", "3110 - Transferências da União decorrentes de emedas parlamentares individuais"},
        {"3120", "3120 - Transferências da União decorrentes de emedas parlamentares de bancada"},
    };
    // The year 2019 itself still uses the short list; the longer one starts with 2020.
    return exercicio <= 2019 ? ate2019 : depois2019;
}

QStringList textosDetalheFonte(int exercicio)
{
    QStringList r;
    for (const ItemDetalheFonte& i : tabelaDetalheFonte(exercicio))
        r << i.texto;
    return r;
}

QString detalheDoItem(int exercicio, int item)
{
    const std::vector<ItemDetalheFonte>& lista = tabelaDetalheFonte(exercicio);
    // An index outside the year's list, such as -1 for no choice, gives an empty code.
    return item >= 0 && item < int(lista.size()) ? lista[item].codigo : QString();
}

QString checarDetalheFonte(int exercicio, const QString& fonte, int item)
{
    const QStringList erros = checarDetalheFonteTodas(exercicio, fonte, item);
    return erros.isEmpty() ? QString() : erros.first();
}

// Finds the position of the code in the year's list and hands over to the check by index. A code
// that is not in the list stays at -1, which is refused from 2020 on but passes up to 2019.
QString checarDetalheFonteCodigo(int exercicio, const QString& fonte, const QString& detalhe)
{
    const std::vector<ItemDetalheFonte>& lista = tabelaDetalheFonte(exercicio);
    int item = -1;
    for (int i = 0; i < int(lista.size()); ++i)
        if (lista[i].codigo == detalhe.trimmed())
            item = i;
    return checarDetalheFonte(exercicio, fonte, item);
}

// Collects each rule that fails instead of stopping at the first one. `item` is an index into
// tabelaDetalheFonte of the same year, and the fonte must come without blanks because it is
// compared exactly.
QStringList checarDetalheFonteTodas(int exercicio, const QString& fonte, int item)
{
    const bool f410 = fonte == u"410" || fonte == u"420";
    if (exercicio <= 2019) {
        // In the short list item 0 is "0000"; the other positions, and no choice at all, pass for
        // these years.
        if (f410 && item == 0)
            return {QStringLiteral("Detalhe tipo \"0000\" não é permitido para as fontes de recursos 410 e 420.")};
        return {};
    }
    // Without a chosen item the rules below have nothing to judge, so this message stands alone.
    if (item < 0)
        return {QStringLiteral("Informe o tipo de Detalhe da Fonte!")};
    QStringList erros;
    // Items 0, 3, 6 and 7 are "0000", "2100", "3110" and "3120". The line for other fontes names
    // the remaining four, so each item falls on exactly one side of the 410 and 420 division.
    if (f410 && (item == 0 || item == 3 || item == 6 || item == 7))
        erros << QStringLiteral("Este Tipo de Detalhe da Fonte não é permitido para as fontes de recursos 410 e 420.");
    if (!f410 && (item == 1 || item == 2 || item == 4 || item == 5))
        erros << QStringLiteral(
            "Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420.");
    // Independent of the two tests above: fonte 410 with item 3 fails the first one and this one,
    // and gives two messages.
    if (fonte != u"214" && fonte != u"215" && item == 3)
        erros << QStringLiteral(
            "Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 214 e 215.");
    return erros;
}

bool fornecedorCadastrado(db::Database& banco, const QString& cpfcnpj)
{
    // An empty document is answered without going to the database.
    return !cpfcnpj.isEmpty() &&
           banco.value(QStringLiteral("select count(*) from TBFORNEC where CPFCNPJ = :cpfcnpj"), {{"cpfcnpj", cpfcnpj}})
                   .asInteger() > 0;
}

QString checarExclusaoData(const QDate& dataCad, const QString& dataSessao)
{
    // The session date is text in the form dd/MM/yyyy, so the stored date is formatted the same
    // way before comparing. A row without a registration date does not match a filled session date
    // and is refused.
    if (dataCad.toString(QStringLiteral("dd/MM/yyyy")) == dataSessao)
        return {};
    return QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a exclusão dos registros feitos em ") +
           dataSessao + QStringLiteral(".");
}

QStringList checarReceita(const QString& codReceita, int tipoLanRec, const QString& fonte)
{
    // The receipt's own rules read none of the database.
    db::Database semBanco;
    const regras::ContextoRegra contexto{semBanco, nullptr, 0, 0, QString()};
    // The fixed columns describe an ordinary budget receipt that is not a retention, so the rules
    // judge the typed code, type and fonte as an entry. A type of 0 or less is passed as null,
    // meaning not chosen.
    const db::Params linha{{QStringLiteral("RD"), 1},
                           {QStringLiteral("OE"), 1},
                           {QStringLiteral("TPLANCAMENTO"), 1},
                           {QStringLiteral("RETENCAO"), QStringLiteral("N")},
                           {QStringLiteral("CODRECEITA"), codReceita},
                           {QStringLiteral("TIPO_LAN_REC"), tipoLanRec > 0 ? db::Value(tipoLanRec) : db::Value()},
                           {QStringLiteral("TPPAGO"), fonte}};
    QStringList erros;
    // Each rule is run by name and the messages come out in this order; a rule that fails does not
    // hide the next one.
    for (const char* regra :
         {"caixa.tipo-lancamento-receita", "caixa.receita-nove-tipo-um", "caixa.receita-iluminacao-fonte"})
        if (const auto f =
                regras::conferirRegraTesouraria(QString::fromLatin1(regra), contexto, regras::LinhaRegra(linha)))
            erros << f->mensagem;
    return erros;
}

// What can still be reversed for one receipt code, bank account and receipt type, over all fontes
// and competências. Read without `t` it is only an indication; gravarReceita reads it again in its
// transaction once it holds the lock.
Currency tetoEstorno(db::Database& banco, const QString& codReceita, int conta, int tipoLanRec, db::Transaction* t)
{
    return banco.value(kSqlSomaReceita, {{"receita", codReceita}, {"conta", conta}, {"tipo", tipoLanRec}}, t)
        .asCurrency();
}

QString mensagemTetoEstorno(Currency teto)
{
    return QStringLiteral("Só será permitido estorna esta Receita até o valor de R$ ") + teto.format();
}

// One query serves both halves: `aceitas` picks the fontes linked to the account, otherwise those
// that are not. The version is bound as a number, and text that is not one becomes 0.
std::vector<FonteReceita> fontesDaReceita(db::Database& banco, const QString& codReceita, const QString& versaoReceita,
                                          int conta, bool aceitas)
{
    db::Query q(banco);
    q.setSql(aceitas ? kSqlFontesAceitas : kSqlFontesRecusadas);
    q.bind({{"receita", codReceita}, {"versao", versaoReceita.toInt()}, {"conta", conta}});
    q.open();
    std::vector<FonteReceita> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field("FONTE").asString().trimmed(), q.field("PERCENTUAL").asCurrency()});
    return r;
}

bool distribuivel(const std::vector<FonteReceita>& fontes)
{
    // A single fonte leaves nothing to split. The sum must be exactly 100: 60 and 40 pass, while
    // three times 33,33 gives 99,99 and does not.
    if (fontes.size() < 2)
        return false;
    Currency soma;
    for (const auto& f : fontes)
        soma += f.percentual;
    return soma == Currency::fromUnits(100);
}

// Rounds each share to cents and gives the last one whatever remains, so the parts add up to the
// total to the cent. 10,00 over 33,33, 33,33 and 33,34 gives 3,33, 3,33 and 3,34. The percentages
// are expected to add up to 100, since the last one is not itself used.
std::vector<Currency> distribuirValor(Currency total, const std::vector<Currency>& percentuais)
{
    std::vector<Currency> valores;
    Currency dado;
    for (std::size_t i = 0; i < percentuais.size(); ++i) {
        if (i + 1 == percentuais.size()) {
            valores.push_back(total - dado);
            break;
        }
        // Formatted to cents the way the amounts are shown: half away from zero.
        const Currency parte = (total * percentuais[i] / 100).rounded(2, Rounding::HalfAwayFromZero);
        valores.push_back(parte);
        dado += parte;
    }
    return valores;
}

// Turns one receipt or reversal into one row, or into one row per fonte, and writes them all in
// one serialized transaction. The split is worked out before the transaction because it depends
// only on the arguments; the code and the reversal ceiling are read inside it.
std::vector<int> gravarReceita(db::Database& banco, const LinhaCaixa& linha, const std::vector<FonteReceita>& fontes,
                               const std::function<void(int)>& aposLinha)
{
    const auto ler = [&](const char* nome) {
        const db::Value* v = campo(linha, QString::fromLatin1(nome));
        return v ? *v : db::Value();
    };
    // A missing or null type counts as 1, the same reading the ceiling query makes with coalesce.
    const int tipoLanRec = ler("TIPO_LAN_REC").isNull() ? 1 : static_cast<int>(ler("TIPO_LAN_REC").asInteger());
    const bool estorno = ler("TPLANCAMENTO").asInteger() == 2;
    const Currency total = ler("VALOR").asCurrency();

    std::vector<LinhaCaixa> linhas;
    // Only type 1 is split. For another type the fontes are ignored and the row keeps its own
    // TPPAGO and full value.
    if (!fontes.empty() && tipoLanRec == 1) {
        std::vector<Currency> percentuais;
        for (const auto& f : fontes)
            percentuais.push_back(f.percentual);
        const auto valores = distribuirValor(total, percentuais);
        for (std::size_t i = 0; i < fontes.size(); ++i) {
            // Each share starts from the complete row, so only the fonte and the value differ
            // between the rows.
            LinhaCaixa l = linha;
            definir(l, QStringLiteral("TPPAGO"), fontes[i].fonte);
            definir(l, QStringLiteral("VALOR"), valores[i]);
            linhas.push_back(l);
        }
    } else {
        linhas.push_back(linha);
    }

    std::vector<int> codigos;
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        // On a retry the codes of the abandoned attempt must not stay in the answer.
        codigos.clear();
        // The numbering lock also keeps two reversals of one code apart: the
        // ceiling is read again after it, so both cannot pass it together.
        const int primeiro = proximoCodigoCaixa(banco, t);
        if (estorno) {
            const Currency teto = tetoEstorno(banco, ler("CODRECEITA").asString(),
                                              static_cast<int>(ler("CODCONTA").asInteger()), tipoLanRec, &t);
            // The undivided total is compared, because the ceiling covers all fontes together.
            // With 600,00 left, 600,00 passes and 600,01 is refused before any row is inserted.
            if (total > teto)
                throw RecusaCaixa(mensagemTetoEstorno(teto));
        }
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            LinhaCaixa l = linhas[i];
            definir(l, QStringLiteral("CODIGO"), primeiro + static_cast<int>(i));
            // Replaces a complement the form may have sent, unlike gravarLinhasCaixa, so that all
            // shares of one reversal carry the same reference.
            if (estorno)
                definir(l, QStringLiteral("COMPLEMENTO"), complementoEstorno(primeiro));
            inserir(banco, t, l);
            codigos.push_back(primeiro + static_cast<int>(i));
            // Runs inside the transaction with the number of rows written so far, starting at 1.
            // An exception from it abandons the whole save, and after a conflict it is called
            // again from 1.
            if (aposLinha)
                aposLinha(static_cast<int>(i) + 1);
        }
    });
    return codigos;
}

} // namespace tavrin

namespace tavrin {

const QString kMsgCodigoNumerico = QStringLiteral("Informe somente números no código.");
const QString kMsgNivelSemAcesso = QStringLiteral("Seu nível de acesso não permite lançamentos na tesouraria.");
const QString kPerguntaDistribuir = QStringLiteral(
    "Foram encontradas FONTES relacionadas a esta receita.\rDeseja fazer a distribuição da Receita nas fontes "
    "encontradas?");

bool somenteDigitos(const QString& texto)
{
    // Empty text is not a number here; callers for which the field is optional test for that
    // first. Only 0 to 9 count, so signs, blanks and digits of other scripts are refused.
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool nivelPodeLancar(int nivel)
{
    // Level 3 alone is kept out; other values pass, including ones not in use.
    return nivel != 3;
}

namespace {

// The filters are tried in order and only the first applies: commitment number with its year, then
// cheque, then debit document. The number needs the year to take part, yet both are checked for
// digits even when another filter is used.
void filtrarPagamentosRP(const FiltroListaCaixa& f, ConsultaCaixa& c)
{
    for (const QString* t : {&f.codigo, &f.anoRP})
        if (!t->isEmpty() && !somenteDigitos(*t))
            throw RecusaCaixa(kMsgCodigoNumerico);
    if (!f.codigo.isEmpty() && !f.anoRP.isEmpty()) {
        c.sql += QStringLiteral(" and c.nemp_rp = :nemp and c.ano_rp = :ano");
        c.params.push_back({"nemp", f.codigo.toLongLong()});
        c.params.push_back({"ano", f.anoRP});
    } else if (!f.cheque.isEmpty()) {
        c.sql += QStringLiteral(" and c.cheque = :cheque and c.ano_rp <> ''");
        c.params.push_back({"cheque", f.cheque});
    } else if (!f.docDebAut.isEmpty()) {
        c.sql += QStringLiteral(" and c.doc_debaut = :debaut and c.ano_rp <> ''");
        c.params.push_back({"debaut", f.docDebAut});
    }
}

} // namespace

ConsultaCaixa consultaListaCaixa(const FiltroListaCaixa& f)
{
    // Indexed by the value of TipoListaCaixa, so the order here must follow the enum. The third
    // and fourth conditions exclude each other through nemp_rp.
    static const char* kTipos[] = {"c.RD = 1 and c.OE = 1", "c.RD = 1 and c.OE = 2",
                                   "c.RD = 2 and c.OE = 2 and c.nemp_rp is null", "c.nemp_rp is not null"};
    ConsultaCaixa c;
    // The join drops rows whose creditor has no record in tbFornec. Each later filter is appended
    // as " and ...", so the statement has to stay open at its WHERE clause until the order is
    // added.
    c.sql = QStringLiteral("select c.*, f.nome from tbCaixa c, tbFornec f where c.fornecedor = f.cpfcnpj"
                           " and c.codconta in (select codigo from tbPContas where grupo_conta = :grupo) and ") +
            QString::fromLatin1(kTipos[static_cast<int>(f.tipo)]) +
            QStringLiteral(" and c.mmaa = :mmaa and c.tpLancamento = :tpl");
    c.params = {{"grupo", f.grupoTrabalho}, {"mmaa", f.competencia}, {"tpl", f.tpLancamento}};
    if (f.tipo == TipoListaCaixa::RestosAPagar) {
        filtrarPagamentosRP(f, c);
    } else if (!f.codigo.isEmpty()) {
        // The same typed code means different columns: the receipt code, bound as text, for budget
        // receipts, and the extra account, bound as a number, for the other lists.
        if (!somenteDigitos(f.codigo))
            throw RecusaCaixa(kMsgCodigoNumerico);
        if (f.tipo == TipoListaCaixa::ReceitaOrcamentaria) {
            c.sql += QStringLiteral(" and c.codReceita = :codigo");
            c.params.push_back({"codigo", f.codigo});
        } else {
            c.sql += QStringLiteral(" and c.chave = :codigo");
            c.params.push_back({"codigo", f.codigo.toLongLong()});
        }
    }
    if (!f.conta.isEmpty()) {
        if (!somenteDigitos(f.conta))
            throw RecusaCaixa(kMsgCodigoNumerico);
        c.sql += QStringLiteral(" and c.codConta = :conta");
        c.params.push_back({"conta", f.conta.toLongLong()});
    }
    // Must be a complete condition without a leading "and"; it is joined to the statement as it
    // stands.
    if (!f.extraFiltro.isEmpty())
        c.sql += QStringLiteral(" and ") + f.extraFiltro;
    QString ordem = f.ordem;
    // A name takes precedence over a document, and either one replaces the order asked for, so the
    // matches come out sorted by what was searched.
    if (!f.nome.isEmpty()) {
        c.sql += QStringLiteral(" and f.nome like :nome escape '\\'");
        c.params.push_back({"nome", escaparLike(f.nome.toUpper()) + u'%'});
        ordem = QStringLiteral(" order by f.nome");
    } else if (!f.cpf.isEmpty() || !f.cnpj.isEmpty()) {
        // The creditor column holds 14 characters for both kinds of document, so an 11-digit CPF
        // is looked up behind three zeros: typing 123 searches for "000123%". When both are filled
        // the CPF is used.
        const QString prefixo = f.cpf.isEmpty() ? f.cnpj : QStringLiteral("000") + f.cpf;
        // Cast: typed from the parameter, the pattern (the whole document and
        // its '%') would not fit the column's width and the query would fail.
        c.sql += QStringLiteral(" and c.fornecedor like cast(:doc as varchar(40)) escape '\\'");
        c.params.push_back({"doc", escaparLike(prefixo) + u'%'});
        ordem = QStringLiteral(" order by c.fornecedor");
    }
    // Last, since nothing can be added to the WHERE clause after it.
    c.sql += ordem;
    return c;
}

// Reads the row under a lock, applies the refusals and deletes it in the same transaction, so the
// row cannot change between check and deletion. A refusal is returned as text and leaves the row
// untouched; an empty answer means it was deleted.
QString excluirLancamentoCaixa(db::Database& banco, int codigo, int chave, const QString& dataSessao, bool regraData)
{
    QString recusa;
    banco.atomically([&](db::Transaction& t) {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("select ID, RETENCAO, DATACAD from TBCAIXA where CODIGO = :codigo and CHAVE = :chave"
                                " with lock"));
        q.bind({{"codigo", codigo}, {"chave", chave}});
        q.open();
        if (q.isEmpty()) {
            recusa = QStringLiteral("Arquivo não localizado para deleção.");
            return;
        }
        // Checked before the date rule and regardless of `regraData`, so a retention is refused
        // even on the day it was registered.
        if (q.field("RETENCAO").asString() == u"S") {
            recusa = kMsgRetencaoExcluir;
            return;
        }
        if (regraData) {
            recusa = checarExclusaoData(q.field("DATACAD").asDate(), dataSessao);
            if (!recusa.isEmpty())
                return;
        }
        banco.execute(QStringLiteral("delete from TBCAIXA where CODIGO = :codigo and CHAVE = :chave"),
                      {{"codigo", codigo}, {"chave", chave}}, &t);
    });
    return recusa;
}

QString mensagemFontesNaoAceitas(const std::vector<FonteReceita>& fontes)
{
    // The codes appear in the order given, "500, 540, " for two fontes. The sentence needs at
    // least one, so call it with a list that is not empty.
    QString codigos;
    for (const auto& f : fontes)
        codigos += f.fonte + QStringLiteral(", ");
    return QStringLiteral("A(s) fonte(s) ") + codigos +
           QStringLiteral("está(ão) relacinada(s) ao código da receita, porém não está(ão) relacionada(s) a conta "
                          "bancária. \rCorrija este problema para poder fazer a distribuição da Receita nas fontes "
                          "encontradas?");
}

} // namespace tavrin
