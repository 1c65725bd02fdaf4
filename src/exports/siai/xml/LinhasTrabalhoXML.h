#pragma once
// The operator's work rows (TBREL01) of one report code that a block of
// contas_anuais.xml has a statement refill, reads and deletes: deleted by
// apagar() when the block is written, or on leaving when it fails (the
// refill too), so that no stale statement is left for the operator's next
// report. Other operators' rows of the code are never touched.
//
//   LinhasTrabalho l(c, kRelAnexo17, [&] { GerarAnexo17_DividaFlutuante(c.banco, ...); });
//   ... read with l.params() (:rel, :operador) ...
//   l.apagar();
#include "db/Database.h"
#include "exports/siai/xml/ContasAnuaisXML.h"

#include <QString>

#include <functional>

namespace tavrin {

class LinhasTrabalho {
public:
    LinhasTrabalho(ContextoContasAnuais& c, const QString& rel, const std::function<void()>& preencher);
    LinhasTrabalho(const LinhasTrabalho&) = delete;
    LinhasTrabalho& operator=(const LinhasTrabalho&) = delete;
    ~LinhasTrabalho();

    db::Params params() const { return {{"rel", rel_}, {"operador", c_.p.operador}}; }
    // A failed delete fails the block.
    void apagar();

private:
    void apagarSemFalha() noexcept;

    ContextoContasAnuais& c_;
    QString rel_;
    bool apagadas_ = false;
};

} // namespace tavrin
