/*
 * Moves budget credit from one appropriation to another and can take the move back. A reallocation
 * is stored as two TBREMANEJAMENTO rows under one code, "A" for the side that gives and "S" for
 * the side that receives, and both appropriations have their totals moved with it.
 * gravarRemanejamento first runs verificarRemanejamento, which shows the refusals and asks for
 * confirmation, and then escreverRemanejamento, which does the writing in one serialized
 * transaction and answers with the new code or a refusal. The origin's balance is tested in both,
 * because it may change while the person answers. excluirRemanejamento undoes the totals and the
 * rows, and between elements also removes appropriations left without use.
 */
#include "execution/Remanejamento.h"
#include "execution/RegrasExecucao.h"
#include "execution/TabelaRegrasGravacao.h"

#include "core/Interaction.h"
#include "db/Query.h"
#include "planning/DotacoesLOA.h"
#include "planning/SaldoDotacao.h"

namespace tavrin {

namespace {

// The next code is this maximum plus one, so it has to be read in the transaction that inserts the
// rows.
const QString kSqlMaiorCodigoRemanejamento = QStringLiteral("select max(CODIGO) from TBREMANEJAMENTO");
// Run twice for a reallocation, with the same code and value and a different TIPO and
// appropriation.
const QString kSqlInserirRemanejamento = QStringLiteral(R"(
insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO, VALOR, DATA,
                             MMAA, OPERADOR, DATACAD, OFICIO)
values (:codigo, :tipo, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :ano, :valor, :data, :mmaa,
        :operador, :hoje, :oficio))");
// The order by TIPO puts the "A" row ahead of the "S" row. The column order is what linhas reads
// by position, so the two change together.
const QString kSqlLinhasRemanejamento = QStringLiteral(
    "select TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VALOR, DATACAD, OFICIO from TBREMANEJAMENTO "
    "where CODIGO = :codigo order by CODIGO, TIPO");
// The code alone would take both rows; with TIPO each side goes on its own, beside the reversal of
// its credit.
const QString kSqlExcluirRemanejamento =
    QStringLiteral("delete from TBREMANEJAMENTO where CODIGO = :codigo and TIPO = :tipo");
// A letter may be used again within its own competence; what this finds is the same number in a
// different one.
const QString kSqlOficioOutraCompetencia =
    QStringLiteral("select first 1 MMAA from TBREMANEJAMENTO where OFICIO = :oficio and MMAA <> :mmaa");
// What still names an appropriation, so that it must stay.
const QString kSqlUsos = QStringLiteral(R"(
select (select count(*) from TBDECRETO x where %1) + (select count(*) from TBREMANEJAMENTO x where %1)
     + (select count(*) from TBEMPENHO x where %1) + (select count(*) from TBRESERVAORC x where %1)
  from RDB$DATABASE)");
// Fills each %1 of kSqlUsos, whose four tables all carry the alias x. It has no year among its
// conditions, which is why the parameters of the key alone are enough for it.
const QString kChaveX =
    QStringLiteral("x.ORGAO = :orgao and x.FUNCAO = :funcao and x.SUBFUNCAO = :subfuncao and x.PROGRAMA = :programa "
                   "and x.ACAO = :acao and x.NDESP = :ndesp and x.FONTE = :fonte");
// The last condition keeps an appropriation that has an amount in VL_LEIATUAL, even when nothing
// names it any more; a null there counts as zero. The statement then deletes no row and raises no
// error.
const QString kSqlExcluirFicha =
    QStringLiteral("delete from TBLOADESPESAS where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao "
                   "and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte and ANOLOA = :ano "
                   "and coalesce(VL_LEIATUAL, 0) = 0");

// The nature must exist, share the first four digits with the annulled one and differ in the next
// two. From 33903900, a listed 33903000 passes, 33903999 fails for the same element and 44905200
// for its modality.
const QString kSqlNaturezaOferecida =
    QStringLiteral("select count(*) from TBNDESP where CODIGO = :ndesp and substring(CODIGO from 1 for 4) = "
                   ":modalidade and substring(CODIGO from 5 for 2) <> :elemento");

// An added target's nature is one the nature list offers (a typed code
// outside it would open an appropriation the budget cannot have).
bool naturezaDeOutroElemento(db::Database& banco, const Remanejamento& r)
{
    // SQL's substring counts from 1 and Qt's mid from 0, so "from 5 for 2" and mid(4, 2) take the
    // same two digits.
    return banco
               .value(kSqlNaturezaOferecida, {{QStringLiteral("ndesp"), r.destino.ndesp},
                                              {QStringLiteral("modalidade"), r.origem.ndesp.left(4)},
                                              {QStringLiteral("elemento"), r.origem.ndesp.mid(4, 2)}})
               .asInteger() > 0;
}

// One stored side of a reallocation, with what the deletion needs to undo it.
struct LinhaRem {
    // A null QChar when the column is blank.
    QChar tipo;
    ChaveDotacao chave;
    Currency valor;
    // The day the row was registered, which the deletion compares with the session's; it is not
    // the date of the reallocation.
    QDate datacad;
    // Filled for a reallocation between elements and null for the others, so it also tells the two
    // kinds apart once stored.
    QString oficio;
};

// Returns both sides of the code, or an empty vector when there is none. The texts are trimmed, so
// a padded column compares equal to the key the person chose.
std::vector<LinhaRem> linhas(db::Database& banco, int codigo, db::Transaction* t = nullptr)
{
    db::Query q(banco, t);
    q.setSql(kSqlLinhasRemanejamento);
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    std::vector<LinhaRem> r;
    for (; !q.eof(); q.next()) {
        auto s = [&q](int i) { return q.field(i).asString().trimmed(); };
        r.push_back({s(0).isEmpty() ? QChar() : s(0).at(0),
                     {s(1), s(2), s(3), s(4), s(5), s(6), s(7)},
                     q.field(8).asCurrency(),
                     q.field(9).asDate(),
                     s(10)});
    }
    return r;
}

// The two lines the save writes, as the save rules read them: the number
// they share is not given yet.
std::pair<db::Params, db::Params> linhasRegra(const Remanejamento& r)
{
    // Both sides carry the same value, date and letter and differ in TIPO and appropriation. The
    // letter goes as null outside a reallocation between elements, just as the insert stores it,
    // so the rules judge what will be written.
    const auto linha = [&r](const char* tipo, const ChaveDotacao& k) {
        return db::Params{{QStringLiteral("CODIGO"), 0},
                          {QStringLiteral("TIPO"), QString::fromLatin1(tipo)},
                          {QStringLiteral("ORGAO"), k.orgao},
                          {QStringLiteral("FUNCAO"), k.funcao},
                          {QStringLiteral("SUBFUNCAO"), k.subfuncao},
                          {QStringLiteral("PROGRAMA"), k.programa},
                          {QStringLiteral("ACAO"), k.acao},
                          {QStringLiteral("NDESP"), k.ndesp},
                          {QStringLiteral("FONTE"), k.fonte},
                          {QStringLiteral("VALOR"), r.valor},
                          {QStringLiteral("DATA"), r.data},
                          {QStringLiteral("OFICIO"), r.entreElementos ? db::Value(r.oficio) : db::Value()}};
    };
    // The annulled line is first and the supplemented one second; the callers rely on that order.
    return {linha("A", r.origem), linha("S", r.destino)};
}

// Every failure of the save rules over both lines, the supplemented one's first.
std::vector<regras::FalhaRegra> falhasRegrasRemanejamento(db::Database& banco, const ContextoDecreto& c,
                                                          const Remanejamento& r)
{
    // Owns the two rows for the whole check: the references below and the pointer that trazido
    // returns lead into it.
    const auto linhas = linhasRegra(r);
    const db::Params& anulada = linhas.first;
    const db::Params& suplementada = linhas.second;
    // The competence is month and year together, so "032024" gives month 3 here.
    regras::ContextoRegra contexto{banco, nullptr, c.ano().toInt(), c.competencia.left(2).toInt()};
    // Answers for the annulled row, which is not stored yet, when a rule on the supplemented line
    // asks for its other side.
    contexto.trazido = [&anulada](const QString& tabela, const db::Params& chave) -> const db::Params* {
        if (tabela != u"TBREMANEJAMENTO")
            return nullptr;
        // Just TIPO is compared: a key that asks for "S" gets nothing, and the other columns of
        // the key are not looked at, since this set has a single annulled row.
        for (const auto& [coluna, valor] : chave)
            if (coluna == u"TIPO" && valor.asString() != u"A")
                return nullptr;
        return &anulada;
    };
    std::vector<regras::FalhaRegra> falhas;
    for (const db::Params* linha : {&suplementada, &anulada})
        for (regras::FalhaRegra& f : regras::falhasRegras(regras::regrasExecucao(), QStringLiteral("TBREMANEJAMENTO"),
                                                          contexto, regras::LinhaRegra(*linha)))
            falhas.push_back(std::move(f));
    return falhas;
}

} // namespace

// The level is the one refusal that ends the check at once. The following tests each show their
// message and clear ok, so the person sees several problems in one try, and the test of required
// fields then closes the attempt.
bool verificarRemanejamento(db::Database& banco, const ContextoDecreto& c, const Remanejamento& r)
{
    if (!nivelDecretoPermitido(c.nivel)) {
        ui().warning(kMsgNivelDecreto, kCaptionSistema);
        return false;
    }
    const bool elemento = r.entreElementos;
    bool ok = true;
    // The rows' rules: the destination other than the origin, the letter's
    // four digits, each line's value above zero (said last, with the
    // fields the save needs).
    const std::vector<regras::FalhaRegra> falhas = falhasRegrasRemanejamento(banco, c, r);
    // Finds the first failure of that rule, which is the supplemented line's when both lines fail.
    // The pointer leads into falhas, so that vector must outlive it; null means the rule passed.
    const auto falhou = [&falhas](const char* regra) {
        for (const regras::FalhaRegra& f : falhas)
            if (f.regra == QLatin1String(regra))
                return &f;
        return static_cast<const regras::FalhaRegra*>(nullptr);
    };
    if (!elemento) {
        // A source picked for a new appropriation is the origin's own.
        if (r.outraFonte && r.destino.fonte == r.origem.fonte) {
            // Comes before the destination rule, so equal sources bring this more precise message
            // and not both.
            ui().warning(kMsgFonteIgualAnulacao, kCaptionSistema);
            ok = false;
        } else if (const auto* f = falhou("remanejamento.destino")) {
            ui().warning(f->mensagem, kCaptionSistema);
            ok = false;
        }
    } else if (const auto* f = falhou("remanejamento.oficio"); f || r.oficio.isEmpty()) {
        // An empty letter is refused here by itself, without counting on the rule to have failed
        // for it.
        ui().error(kMsgOficioQuatroDigitos);
        ok = false;
    } else if (const QString mmaa = banco
                                        .value(kSqlOficioOutraCompetencia, {{QStringLiteral("oficio"), r.oficio},
                                                                            {QStringLiteral("mmaa"), c.competencia}})
                                        .asString();
               !mmaa.isEmpty()) {
        // The competence found is shown, so the person knows where the number was used.
        ui().error(QStringLiteral("o Número do Ofício informado já foi utilizado na competência ") + mmaa +
                   QStringLiteral("\rPor favor informe outro número."));
        ok = false;
    }
    // The date rules are tested here again, whatever the field's exit said.
    if (r.data.isValid() && r.data.toString(QStringLiteral("MMyyyy")) != c.competencia) {
        // With competence "032024", a date of 15/04/2024 gives "042024" and is refused, and the
        // message shows 03/2024. An invalid date skips this message and is caught by the required
        // fields.
        ui().warning(kMsgDataForaCompetenciaDecreto + QStringLiteral("\rCompetência: ") + c.competencia.left(2) +
                         QLatin1Char('/') + c.ano(),
                     kCaptionSistema);
        ok = false;
    }
    // An early answer for the person, given with no lock held; escreverRemanejamento asks the same
    // rule again before it writes.
    if (const auto* f = falhou("remanejamento.saldo-da-origem")) {
        ui().error(f->mensagem);
        ok = false;
    }
    // A target's source typed or picked for a new appropriation (another
    // source within one element, "Adicionar" between elements) is one the
    // source list offers, and an added target's nature one of the annulled
    // one's modality and another element. A target picked from the
    // supplementation list exists already: its source, whatever its state
    // now, is not checked again.
    bool oferecidas = true;
    // Each kind has its own mark of a new appropriation: adicionar between elements, outraFonte
    // within one. Without the mark nothing is looked up and oferecidas stays true.
    if (elemento ? r.adicionar : r.outraFonte)
        oferecidas = fonteOferecida(banco, r.destino.fonte, c.versaoFonte);
    // The source's answer comes first, so a refused source spares the query on the nature.
    if (elemento && r.adicionar)
        oferecidas = oferecidas && naturezaDeOutroElemento(banco, r);
    // Gathers the earlier refusals through ok, so this general message follows the particular ones
    // and nothing goes on to the question.
    if (!ok || !r.data.isValid() || r.destino.ndesp.isEmpty() || r.destino.fonte.isEmpty() || !oferecidas) {
        ui().error(kMsgTodosCampos);
        return false;
    }
    // The rest of the rows' rules (each line's value, above zero, named).
    for (const regras::FalhaRegra& f : falhas)
        if (f.regra != u"remanejamento.destino" && f.regra != u"remanejamento.oficio" &&
            f.regra != u"remanejamento.saldo-da-origem") {
            // The first failure left ends the check. Both lines carry the same value, so a value
            // of zero would fail twice, and stopping here shows it once.
            ui().error(f.mensagem);
            return false;
        }
    // The question comes last, and its answer is the result: true means that every check passed
    // and the person agreed.
    return ui().question(kCaptionSistema, elemento ? kMsgConfirmarRemanejamentoElemento : kMsgConfirmarRemanejamento);
}

// Shows nothing and asks nothing: a refusal comes back as text in the variant, a success as the
// code. Besides the origin's existence and balance it repeats none of the tests of
// verificarRemanejamento, so a caller that comes here directly must have made them.
std::variant<int, QString> escreverRemanejamento(db::Database& banco, const ContextoDecreto& c, const Remanejamento& r,
                                                 const std::function<void(db::Transaction&)>& depoisDaSuplementacao)
{
    const QString ano = c.ano();
    std::variant<int, QString> resposta = 0;
    executarSerializado(
        banco,
        [&](db::Transaction& t) {
            // The origin is read with the lock before its balance is judged. This refusal and the
            // next both come ahead of the first write, so returning leaves nothing to undo.
            const auto origem = lerFicha(banco, t, r.origem, ano, true);
            if (!origem) {
                resposta = kMsgFichaNaoLocalizada;
                return;
            }
            // Tested again under the lock: another save may have spent the balance.
            const regras::ContextoRegra noBloqueio{banco, &t, ano.toInt(), c.competencia.left(2).toInt()};
            // The origin's line is the annulled one, the first of the pair. The context carries
            // the transaction, so the rule reads the balance as this transaction sees it.
            const db::Params anulada = linhasRegra(r).first;
            if (const auto f = regras::conferirRegraExecucao(QStringLiteral("remanejamento.saldo-da-origem"),
                                                             noBloqueio, regras::LinhaRegra(anulada))) {
                resposta = f->mensagem;
                return;
            }
            // A destination that does not exist is opened now, before its row is inserted and its
            // credit moved.
            if (!lerFicha(banco, t, r.destino, ano, true)) {
                // OV and FS are the origin's, with O and F standing in when the origin has them
                // empty.
                const QChar ov = origem->OV.isEmpty() ? QLatin1Char('O') : origem->OV.at(0);
                const QChar fs = origem->FS.isEmpty() ? QLatin1Char('F') : origem->FS.at(0);
                // Between elements the new appropriation takes the reallocation's date; within one
                // element it takes today's.
                criarFicha(banco, t, r.destino, ano, ov, fs, r.entreElementos ? r.data : c.hoje, c.cpfOperador);
            }
            // One code for both rows, taken once and before the first insert; reading it again for
            // the second row would give the next number.
            const int codigo = int(banco.value(kSqlMaiorCodigoRemanejamento, {}, &t).asInteger()) + 1;
            // Starts from the seven parts of the key and adds the rest, so the two rows cannot
            // differ in anything but side and appropriation.
            auto inserir = [&](const char* tipo, const ChaveDotacao& k) {
                db::Params p = k.params();
                p.insert(p.end(), {{QStringLiteral("codigo"), codigo},
                                   {QStringLiteral("tipo"), QString::fromLatin1(tipo)},
                                   {QStringLiteral("ano"), ano},
                                   {QStringLiteral("valor"), r.valor},
                                   {QStringLiteral("data"), r.data},
                                   {QStringLiteral("mmaa"), c.competencia},
                                   {QStringLiteral("operador"), c.cpfOperador},
                                   {QStringLiteral("hoje"), c.hoje},
                                   {QStringLiteral("oficio"), r.entreElementos ? db::Value(r.oficio) : db::Value()}});
                banco.execute(kSqlInserirRemanejamento, p, &t);
            };
            // The supplemented row goes in first, and depoisDaSuplementacao runs while the
            // annulled row is still missing and no credit has moved. It works in the same
            // transaction.
            inserir("S", r.destino);
            if (depoisDaSuplementacao)
                depoisDaSuplementacao(t);
            inserir("A", r.origem);
            // Adds the value to one column of each appropriation. The deletion takes it back from
            // the same column for each side, so a change to this pair must be made there too.
            moverCredito(banco, t, r.destino, ano, QStringLiteral("VL_REMANDEB"), r.valor);
            moverCredito(banco, t, r.origem, ano, QStringLiteral("VL_REMANCRED"), r.valor);
            // Set after the last write, so a code in the answer means that the body ran to its
            // end.
            resposta = codigo;
        },
        true);
    return resposta;
}

// Gives nullopt for a refusal, a "no" to the question or a failure under the lock; the messages
// are shown before it returns, so the caller need not add one.
std::optional<int> gravarRemanejamento(db::Database& banco, const ContextoDecreto& c, const Remanejamento& r)
{
    if (!verificarRemanejamento(banco, c, r))
        return std::nullopt;
    const auto resposta = escreverRemanejamento(banco, c, r);
    // The refusal is shown after the serialized work is over, so no dialog stays open over its
    // locks.
    if (const QString* recusa = std::get_if<QString>(&resposta)) {
        ui().error(*recusa);
        return std::nullopt;
    }
    return std::get<int>(resposta);
}

// Returns false for a level that is not allowed and for a code without rows, in both cases without
// a message. The rows are read before the transaction, and the same list serves the question and
// the undoing.
bool excluirRemanejamento(db::Database& banco, const ContextoDecreto& c, int codigo, const QDate& dataSessao)
{
    if (!nivelDecretoPermitido(c.nivel))
        return false;
    const auto ls = linhas(banco, codigo);
    if (ls.empty())
        return false;
    // Both rows carry the same letter, so the first one is enough to tell the kind.
    const bool elemento = !ls.front().oficio.isEmpty();
    if (!ui().question(kCaptionAtencao, elemento ? kMsgConfirmaExclusaoElemento : kMsgConfirmaExclusaoRemanejamento))
        return false;
    // Compares the day of registration, so a reallocation dated earlier but typed today can still
    // be deleted.
    if (ls.front().datacad != dataSessao) {
        ui().error(QStringLiteral(
                       "Esse registro não pode ser excluído. \rSó é permitido a exclusão dos registros feitos em ") +
                   dataSessao.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'));
        return false;
    }
    const QString ano = c.ano();
    std::optional<QString> recusa;
    executarSerializado(banco, [&](db::Transaction& t) {
        // Clears the refusal at each start of the body, so that a run that is repeated would not
        // keep an earlier answer.
        recusa.reset();
        // This first pass tests every side and writes nothing; the changes wait for the second
        // pass, so a refusal on either side never leaves the other half undone.
        for (const LinhaRem& l : ls) {
            if (!lerFicha(banco, t, l.chave, ano, true)) {
                recusa = kMsgNaoFoiPossivelExcluirRemanejamento;
                return;
            }
            // Taking back what was received must not leave the supplemented
            // appropriation below zero (it may have been committed since).
            if (l.tipo == QLatin1Char('S') && saldoDotacaoEm(banco, t, l.chave, ano) < l.valor) {
                // If 500 was received and 300 of it has been committed since, the balance is 200
                // and the deletion is refused; a balance of exactly 500 passes and ends at zero.
                recusa = kMsgExclusaoSaldoInsuficiente;
                return;
            }
        }
        for (const LinhaRem& l : ls) {
            // Uses the columns the save used for each side, with the value negated.
            moverCredito(banco, t, l.chave, ano,
                         l.tipo == QLatin1Char('S') ? QStringLiteral("VL_REMANDEB") : QStringLiteral("VL_REMANCRED"),
                         -l.valor);
            banco.execute(kSqlExcluirRemanejamento,
                          {{QStringLiteral("codigo"), codigo}, {QStringLiteral("tipo"), QString(l.tipo)}}, &t);
        }
        // Within one element the work ends here, and an appropriation the save opened stays.
        if (!elemento)
            return;
        // Runs after the rows are deleted, so this reallocation no longer counts among the uses.
        // Both sides are looked at, not just the one that received.
        for (const LinhaRem& l : ls) {
            // A single decree, reallocation, commitment or reserve that names the appropriation is
            // enough to keep it.
            if (banco.value(kSqlUsos.arg(kChaveX), l.chave.params(), &t).asInteger() > 0)
                continue;
            // The year is added for the delete alone, since the count of uses has no such
            // parameter.
            db::Params p = l.chave.params();
            p.push_back({QStringLiteral("ano"), ano});
            banco.execute(kSqlExcluirFicha, p, &t);
        }
    });
    if (recusa) {
        ui().error(*recusa);
        return false;
    }
    return true;
}

} // namespace tavrin
