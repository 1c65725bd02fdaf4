#include "registries/Registry.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "registries/RegrasCadastros.h"
#include "registries/TDMCadastro.h"
#include "registries/TDMExe.h"
#include "registries/TdmEmpresa.h"

#include <QDate>

namespace tavrin {

namespace {

bool temCampo(const db::Dataset& ds, const QString& nome)
{
    return ds.fieldIndex(nome) >= 0;
}

} // namespace

void carimbar(Registry& r, bool data)
{
    db::Dataset& ds = r.dados();
    if (temCampo(ds, QStringLiteral("OPERADOR"))) {
        // Some tables keep fewer characters than a CPF has (tbprograma: four).
        const int tamanho = ds.field(QStringLiteral("OPERADOR")).size;
        r.definir(QStringLiteral("OPERADOR"), tamanho > 0 ? ctx().CpfOperador.left(tamanho) : ctx().CpfOperador);
    }
    if (data && temCampo(ds, QStringLiteral("DATACAD")))
        r.definir(QStringLiteral("DATACAD"), QDate::currentDate());
}

Registry::Registry(RegistryDef def) : def_(std::move(def)), cad_(TDMCadastro::criar())
{
    if (def_.modulo) {
        modulo_ = def_.modulo();
        ds_ = &(*modulo_)[def_.dataset];
    }
    // Assets and agreements live in DMExe.
    if (!ds_)
        ds_ = cad_->findDataset(def_.dataset);
    if (!ds_) {
        exe_ = TDMExe::criar();
        ds_ = &(*exe_)[def_.dataset];
    }
    banco_ = &cad_->database();
    if (def_.sqlDuplicado.isEmpty())
        def_.sqlDuplicado = QStringLiteral("select count(*) from %1 where %2 = :codigo").arg(def_.tabela, def_.codigo);
}

Registry::~Registry()
{
    try {
        if (ds_->active())
            fechar();
    } catch (...) {}
}

db::Dataset& Registry::lista(const QString& nome) const
{
    if (db::Dataset* d = cad_->findDataset(nome))
        return *d;
    if (exe_)
        if (db::Dataset* d = exe_->findDataset(nome))
            return *d;
    if (!emp_)
        emp_ = TdmEmpresa::criar();
    return (*emp_)[nome];
}

bool Registry::escolherNaLista(const QString& campo, const QString& codigo)
{
    const QString escolhido = codigo.trimmed();
    if (escolhido.isEmpty())
        return false;
    for (const CampoRegistro& c : def_.campos) {
        if (c.nome != campo || c.entrada != Entrada::Lookup)
            continue;
        db::Dataset& l = lista(c.lookupDataset);
        l.reopen(l.commandText());
        const int chave = l.fieldIndex(c.lookupChave);
        for (int i = 0; i < l.recordCount(); ++i)
            if (l.valueAt(i, chave).asString().trimmed() == escolhido) {
                definir(campo, l.valueAt(i, chave));
                return true;
            }
        ui().warning(msgCodigoForaDaLista(escolhido, rotuloDoCampo(c.rotulo)), kCaptionSistema);
        return false;
    }
    return false;
}

db::Params Registry::parametros()
{
    return def_.parametros ? def_.parametros(*this) : db::Params{};
}

void Registry::reabrir(const QString& sql, db::Params params)
{
    ds_->close();
    ds_->setUpdateTable(def_.tabela);
    ds_->clearParams();
    db::Params todos = parametros();
    for (auto& p : params)
        todos.push_back(std::move(p));
    // Only the markers the text uses are bound.
    for (const auto& [nome, v] : todos)
        if (sql.contains(QLatin1Char(':') + nome, Qt::CaseInsensitive))
            ds_->setParam(nome, v);
    ds_->reopen(sql);
    rotularColunas(*ds_, def_.grade);
}

// The columns of the open dataset labelled for the grid: the listed ones
// visible, the others hidden. The fields are those the query gives, so the
// shared dataset keeps no declared fields when the registry closes.
void Registry::rotularColunas(db::Dataset& ds, const std::vector<ColunaGrade>& colunas)
{
    for (int i = 0; i < ds.fieldCount(); ++i)
        ds.fieldAt(i).setVisible(false);
    for (const ColunaGrade& c : colunas) {
        if (!temCampo(ds, c.coluna))
            continue;
        db::Field& f = ds.field(c.coluna);
        f.setVisible(true).setLabel(c.rotulo);
        if (!c.formato.isEmpty())
            f.setFormat(c.formato);
    }
    // Tells the grids the columns changed.
    if (ds.state() == db::Dataset::State::Browse)
        ds.setIndexFieldNames(ds.indexFieldNames());
}

void Registry::abrir()
{
    modo_ = Modo::Lista;
    recarregar();
    if (def_.aoAbrir)
        def_.aoAbrir(*this);
}

void Registry::fechar()
{
    if (editando())
        ds_->cancel();
    if (def_.aoFechar)
        def_.aoFechar(*this);
    ds_->clearParams();
    ds_->restoreDefaultCommandText();
    modo_ = Modo::Lista;
}

void Registry::recarregar()
{
    reabrir(def_.sqlLista);
}

bool Registry::editando() const
{
    return ds_->state() == db::Dataset::State::Edit || ds_->state() == db::Dataset::State::Insert;
}

QString Registry::texto(const QString& coluna) const
{
    if (!ds_->active() || !temCampo(*ds_, coluna))
        return {};
    QString t = ds_->value(coluna).asString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

db::Value Registry::valor(const QString& coluna) const
{
    return ds_->active() ? ds_->value(coluna) : db::Value();
}

void Registry::definir(const QString& coluna, const db::Value& v)
{
    if (ds_->state() == db::Dataset::State::Browse && !ds_->isEmpty())
        ds_->edit();
    ds_->setValue(coluna, v);
}

void Registry::marcar(const QString& nome, bool sim)
{
    marcas_[nome] = sim;
    if (auto it = def_.aoSair.find(nome); it != def_.aoSair.end()) {
        // The hook may send the cursor elsewhere; when it does not, the field
        // awaited (the code after "Incluir") keeps it, or the keys typed next
        // would go to no field at all.
        const QString antes = foco_;
        foco_.clear();
        it->second(*this);
        if (foco_.isEmpty())
            foco_ = antes;
    }
    avisar();
}

void Registry::habilitar(const QString& nome, bool sim)
{
    if (sim)
        desabilitados_.remove(nome);
    else
        desabilitados_[nome] = true;
}

void Registry::mostrarCampo(const QString& nome, bool sim)
{
    if (sim)
        ocultos_.remove(nome);
    else
        ocultos_.insert(nome);
}

bool Registry::localizar(const db::Value& codigo)
{
    if (def_.codigoInteiro)
        return ds_->locate(def_.codigo, {db::Value(codigo.asInteger())});
    const QString procurado = codigo.asString().trimmed();
    for (int i = 0; i < ds_->recordCount(); ++i)
        if (ds_->valueAt(i, ds_->fieldIndex(def_.codigo)).asString().trimmed() == procurado) {
            ds_->setRecNo(i + 1);
            return true;
        }
    return false;
}

bool Registry::incluir()
{
    if (def_.somenteLista)
        return false;
    modo_ = Modo::Inclusao;
    if (def_.incluirRecarrega)
        recarregar();
    ds_->append();
    if (def_.proximoCodigo)
        ds_->setValue(def_.codigo, def_.proximoCodigo(*this));
    habilitar(def_.codigo, true);
    foco_ = def_.focoInclusao.isEmpty() ? def_.codigo : def_.focoInclusao;
    if (def_.aoIncluir)
        def_.aoIncluir(*this);
    avisar();
    return true;
}

bool Registry::alterar()
{
    if (def_.somenteLista || !ds_->active() || ds_->isEmpty())
        return false;
    const db::Value codigo = ds_->value(def_.codigo);
    if (def_.alterarRecarrega) {
        recarregar();
        if (!localizar(codigo))
            return false;
    }
    modo_ = Modo::Alteracao;
    codigoAlterado_ = codigo.asString();
    ds_->edit();
    // A code is never changed.
    habilitar(def_.codigo, false);
    foco_ = def_.focoAlteracao.isEmpty() ? def_.descricao : def_.focoAlteracao;
    if (def_.aoAlterar)
        def_.aoAlterar(*this);
    avisar();
    return true;
}

bool Registry::duplicado()
{
    db::Params p = parametros();
    p.push_back({QStringLiteral("codigo"),
                 def_.codigoInteiro ? db::Value(valor(def_.codigo).asInteger()) : db::Value(texto(def_.codigo))});
    db::Params usados;
    for (auto& par : p)
        if (def_.sqlDuplicado.contains(QLatin1Char(':') + par.first, Qt::CaseInsensitive))
            usados.push_back(par);
    return banco().value(def_.sqlDuplicado, usados).asInteger() > 0;
}

void Registry::recusarPelaRegra(const regras::FalhaRegra& falha)
{
    QString legenda;
    for (const CampoRegistro& c : def_.campos)
        if (c.nome.compare(falha.coluna, Qt::CaseInsensitive) == 0 && legenda.isEmpty())
            legenda = c.rotulo;
    const QString nota = def_.notaRecusaRegra ? def_.notaRecusaRegra(*this, falha.coluna) : QString();
    ui().warning(nota.isEmpty() ? falha.mensagem : falha.mensagem + u'\n' + nota, kCaptionSistema);
    // The windows whose refusal follows the rule's own message.
    if (def_.regrasComRecusa.contains(falha.regra))
        ui().warning(msgCampoRecusado(legenda, def_.msgInvalido), kCaptionSistema);
    foco_ = falha.coluna;
    avisar();
}

bool Registry::gravar()
{
    if (!editando())
        return false;
    recusado_.clear();
    notaRecusa_.clear();
    const bool valido = def_.valido ? def_.valido(*this) : !texto(def_.codigo).isEmpty();
    if (!valido) {
        QString legenda;
        for (const CampoRegistro& c : def_.campos)
            if (c.nome == recusado_ && legenda.isEmpty())
                legenda = c.rotulo;
        QString texto = recusado_.isEmpty() ? def_.msgInvalido : msgCampoRecusado(legenda, def_.msgInvalido);
        if (!notaRecusa_.isEmpty())
            texto += u'\n' + notaRecusa_;
        ui().warning(texto, kCaptionSistema);
        if (!recusado_.isEmpty()) {
            foco_ = recusado_;
            avisar();
        }
        return false;
    }
    // The save rules of the registry's table, as every road storing its rows reads them.
    {
        db::Params linha;
        for (int i = 0; i < ds_->fieldCount(); ++i)
            if (ds_->fieldAt(i).kind == db::FieldKind::Data)
                linha.push_back({ds_->fieldAt(i).name.toUpper(), ds_->value(ds_->fieldAt(i).name)});
        if (const auto falha = recusaCadastro(banco(), def_.tabela, linha)) {
            recusarPelaRegra(*falha);
            return false;
        }
    }
    if (!ui().question(kCaptionSistema, def_.perguntaGravacao))
        return false;
    if (def_.confirmar && !def_.confirmar(*this))
        return false;
    if (modo_ == Modo::Inclusao && duplicado()) {
        ui().error(def_.msgDuplicado);
        foco_ = def_.codigo;
        avisar();
        return false;
    }
    if (def_.carimbos)
        carimbar(*this);
    if (def_.antesGravar)
        def_.antesGravar(*this);
    const db::Value codigo = valor(def_.codigo);
    std::vector<std::pair<QString, db::Value>> digitados;
    for (int i = 0; i < ds_->fieldCount(); ++i)
        if (ds_->fieldAt(i).kind == db::FieldKind::Data)
            digitados.push_back({ds_->fieldAt(i).name, ds_->value(ds_->fieldAt(i).name)});
    try {
        ds_->post();
        banco().atomically([&](db::Transaction& t) {
            if (ds_->changeCount() > 0)
                ds_->applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t);
            if (def_.gravarJunto)
                def_.gravarJunto(*this, t);
        });
    } catch (const db::DbError& e) {
        // The row stays as typed, pending, for the operator to mend or leave.
        ds_->cancelUpdates();
        recarregar();
        if (modo_ == Modo::Alteracao && localizar(codigo))
            ds_->edit();
        else
            ds_->append();
        for (const auto& [nome, v] : digitados)
            ds_->setValue(nome, v);
        // Another workstation may have saved the same code since the duplicate test.
        QString texto = def_.msgGravacaoRecusada;
        if (texto.isEmpty()) {
            const QString chave = codigo.isNull() ? QString() : codigo.asString().trimmed();
            texto = QStringLiteral("O registro") + (chave.isEmpty() ? QString() : u' ' + chave) +
                    QStringLiteral(" não foi gravado: ") + db::motivoFalhaBanco(e, &banco());
        }
        try {
            if (modo_ == Modo::Inclusao && duplicado())
                texto = def_.msgDuplicado;
        } catch (const db::DbError&) {}
        ui().error(texto);
        avisar();
        return false;
    }
    const Modo feito = modo_;
    localizar(codigo);
    foco_ = feito == Modo::Inclusao ? QStringLiteral("btnIncluir") : QStringLiteral("btnAlterar");
    modo_ = Modo::Lista;
    if (def_.depoisGravar) {
        modo_ = feito;
        def_.depoisGravar(*this);
        if (!editando())
            modo_ = Modo::Lista;
    }
    avisar();
    return true;
}

bool Registry::sair()
{
    if (def_.podeSair && !def_.podeSair(*this))
        return false;
    if (editando())
        ds_->cancel();
    modo_ = Modo::Lista;
    foco_.clear();
    avisar();
    return true;
}

bool Registry::excluir()
{
    if (def_.somenteLista || !ds_->active() || ds_->isEmpty())
        return false;
    if (def_.antesExcluir && !def_.antesExcluir(*this))
        return false;
    if (!ui().question(kCaptionSistema, def_.perguntaExclusao))
        return false;
    const db::Value codigo = ds_->value(def_.codigo);
    try {
        // Children and the row go together: a refused row keeps its children.
        banco().atomically([&](db::Transaction& t) {
            if (def_.excluirJunto)
                def_.excluirJunto(*this, t);
            ds_->deleteRecord();
            ds_->applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t);
        });
    } catch (const db::DbError&) {
        ds_->cancelUpdates();
        const bool soMensagem = def_.aposRecusa == RegistryDef::AposRecusa::SoMensagem;
        if (!soMensagem) {
            recarregar();
            if (def_.aposRecusa == RegistryDef::AposRecusa::RecarregarLocalizar)
                localizar(codigo);
        }
        ui().message(def_.captionRecusa, def_.msgRecusa, MsgIcon::Error);
        avisar();
        return false;
    }
    avisar();
    return true;
}

bool Registry::buscarCodigo(const QString& digitado)
{
    const QString t = digitado.trimmed();
    if (!def_.sqlBuscaCodigo.isEmpty()) {
        reabrir(def_.sqlBuscaCodigo, {{QStringLiteral("texto"), t}});
        return !ds_->isEmpty();
    }
    if (t.isEmpty() || (!def_.buscaQualquerTamanho && def_.larguraCodigo > 0 && t.size() != def_.larguraCodigo))
        return false;
    if (!localizar(def_.codigoInteiro ? db::Value(t.toLongLong()) : db::Value(t))) {
        ui().message(kCaptionSistema, def_.msgCodigoAusente, MsgIcon::Question);
        return false;
    }
    return true;
}

void Registry::buscar(const QString& nome)
{
    for (const BuscaRegistro& b : def_.buscas)
        if (b.nome == nome && b.acao) {
            b.acao(*this, textoBusca(nome));
            avisar();
            return;
        }
}

void Registry::buscarDescricao(const QString& digitado)
{
    // The typed text is a bound prefix (STARTING WITH), never part of the SQL text.
    reabrir(def_.sqlBusca, {{QStringLiteral("texto"), digitado}});
}

void Registry::sairCampo(const QString& nome)
{
    if (auto it = def_.aoSair.find(nome); it != def_.aoSair.end() && editando()) {
        // The cursor goes where the operator sent it, unless the hook
        // refuses the value and asks for the input back (focar).
        foco_.clear();
        it->second(*this);
        avisar();
    }
}

} // namespace tavrin
